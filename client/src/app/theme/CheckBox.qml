import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A check box: an outlined rounded square, filled primary with a white tick when checked.
T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 10
    font.pixelSize: 15

    indicator: Rectangle {
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 24
        implicitHeight: 24
        radius: 6
        color: !control.enabled ? NeoColors.page : control.checkState !== Qt.Unchecked ? NeoColors.primary : NeoColors.surface
        border.width: 2
        border.color: control.enabled ? NeoColors.ink : NeoColors.rule

        NeoIcon {
            anchors.centerIn: parent
            visible: control.checkState !== Qt.Unchecked
            name: control.checkState === Qt.Checked ? "check" : "minus"
            size: 18
            color: "white"
        }

        NeoFocusRing {
            shown: control.visualFocus
            targetRadius: 6
        }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.enabled ? NeoColors.ink : NeoColors.secondaryText
        verticalAlignment: Text.AlignVCenter
    }
}
