import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.ToolButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 8
    font.pixelSize: 15
    font.weight: 700
    icon.width: 20
    icon.height: 20

    contentItem: Row {
        spacing: 6

        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.icon.source.toString().length > 0
            source: control.icon.source
            sourceSize: Qt.size(control.icon.width, control.icon.height)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text.length > 0
            text: control.text
            font: control.font
            color: control.enabled ? NeoColors.ink : NeoColors.secondaryText
        }
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: 12
        color: control.down ? NeoColors.stateFill("transparent", true)
                            : control.hovered ? NeoColors.stateFill("transparent", false) : "transparent"

        NeoFocusRing {
            shown: control.visualFocus
            targetRadius: 12
        }
    }
}
