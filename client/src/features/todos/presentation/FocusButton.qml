import QtQuick
import Tandrel.Widgets

// The round play button of a task line that starts focus on the task.
NeoIconButton {
    id: root

    property string taskTitle: ""

    iconName: "play"
    tooltip: "开始专注"
    accessibleLabel: "开始专注：" + taskTitle
    boxSize: 36
    radius: 18
    pressedScale: 0.97
    fill: root.hovered || root.pressed ? NeoColors.highlight : NeoColors.surface

    Behavior on fill {
        ColorAnimation {
            duration: (NeoMotion.reduced ? 0 : 150)
        }
    }
}
