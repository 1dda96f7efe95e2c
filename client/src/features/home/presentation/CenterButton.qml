import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The round "一键启动" button sitting in the bar's notch.
NeoPressable {
    id: root

    implicitWidth: 60
    implicitHeight: 60
    accessibleLabel: "一键启动"
    focusTarget: circle
    focusRadius: 30

    ToolTip.text: "一键启动"
    ToolTip.visible: hovered
    ToolTip.delay: 500

    contentItem: Item {}

    background: Rectangle {
        id: circle

        radius: width / 2
        color: root.shownPressed ? NeoColors.stateFill(NeoColors.orange, true)
                                 : root.hovered ? NeoColors.stateFill(NeoColors.orange, false) : NeoColors.orange
        border.width: 2
        border.color: NeoColors.ink

        Behavior on color {
            enabled: !NeoMotion.reduced
            ColorAnimation {
                duration: NeoMotion.press
                easing.type: Easing.OutQuad
            }
        }

        NeoIcon {
            anchors.centerIn: parent
            name: "bolt"
            size: 28
            color: NeoColors.ink
        }
    }
}
