import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// An entry of a menu: at least 200 wide and 48 high; a tinted icon (icon.color) tints its label too, which is
// how destructive entries turn red.
T.MenuItem {
    id: control

    readonly property color labelColor: !enabled ? NeoColors.secondaryText : icon.color.a > 0 ? icon.color : NeoColors.ink

    implicitWidth: Math.max(200, implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 8
    leftPadding: 12
    rightPadding: 12
    spacing: 12
    font.pixelSize: 15
    font.weight: 600
    icon.width: 20
    icon.height: 20

    contentItem: Row {
        spacing: control.spacing

        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.icon.source.toString().length > 0
            source: control.icon.source
            sourceSize: Qt.size(control.icon.width, control.icon.height)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.labelColor
        }
    }

    background: Rectangle {
        radius: 8
        color: control.down ? NeoColors.mix(NeoColors.sunken, NeoColors.rule, 0.5)
                            : control.highlighted || control.hovered ? NeoColors.sunken : "transparent"
    }
}
