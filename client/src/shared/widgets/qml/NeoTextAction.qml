import QtQuick
import Tandrel.Widgets

// A text-only button in a given colour (blue by default), for light actions such as "知道了".
NeoPressable {
    id: root

    property color color: NeoColors.primary

    implicitWidth: Math.max(48, label.implicitWidth + leftPadding + rightPadding)
    implicitHeight: 44
    leftPadding: 8
    rightPadding: 8
    pressedScale: 1.0
    focusRingEnabled: false
    opacity: enabled ? 1.0 : 0.45

    background: Rectangle {
        radius: 8
        color: root.visualFocus ? Qt.rgba(NeoColors.primary.r, NeoColors.primary.g, NeoColors.primary.b, 0.16)
                                : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: NeoColors.primary
    }

    contentItem: Text {
        id: label

        text: root.text
        color: root.shownPressed ? NeoColors.mix(root.color, NeoColors.ink, 0.55)
                                 : root.hovered ? NeoColors.mix(root.color, NeoColors.ink, 0.35) : root.color
        font.pixelSize: 14
        font.weight: 700
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
