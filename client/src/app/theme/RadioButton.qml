import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A radio button: an outlined circle holding a primary dot when selected.
T.RadioButton {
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
        radius: 12
        color: control.enabled ? NeoColors.surface : NeoColors.page
        border.width: 2
        border.color: !control.enabled ? NeoColors.rule : control.checked ? NeoColors.primary : NeoColors.ink

        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: control.enabled ? NeoColors.primary : NeoColors.rule
            scale: control.checked ? 1 : 0

            Behavior on scale {
                NumberAnimation {
                    duration: NeoMotion.reduced ? 0 : NeoMotion.small
                }
            }
        }

        NeoFocusRing {
            shown: control.visualFocus
            targetRadius: 12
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
