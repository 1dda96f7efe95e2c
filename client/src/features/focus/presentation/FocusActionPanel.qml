import QtQuick
import Tandrel.Widgets
import Tandrel.Focus

// Strike, ask for help, or skip what is left of the task.
Column {
    id: root

    required property FocusController controller

    spacing: 12

    NeoButton {
        width: parent.width
        text: "完成这一步"
        iconName: "bolt"
        size: NeoButtonSize.Large
        variant: NeoButtonVariant.Primary
        loading: root.controller.strikeLoading
        enabled: !root.controller.attackLocked
        onClicked: root.controller.strike()
    }
    NeoButton {
        width: parent.width
        text: "卡住了"
        iconName: "help"
        size: NeoButtonSize.Large
        variant: NeoButtonVariant.Secondary
        enabled: !root.controller.attackLocked
        onClicked: root.controller.stuck()
    }
    NeoTextAction {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.controller.canSkipRemaining
        enabled: !root.controller.attackLocked
        text: "跳过剩余步骤并完成任务"
        onClicked: root.controller.skipRemaining()
    }
}
