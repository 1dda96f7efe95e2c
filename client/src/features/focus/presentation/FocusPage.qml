import QtQuick
import QtQuick.Controls
import Tandrel.Widgets
import Tandrel.Todos
import Tandrel.Focus

// The focus screen: one task worked through step by step, each step a monster to strike. The controller
// decides everything; this file lays out the app bar, the battle field, the victory screen and the keys.
Page {
    id: root

    property int todoId: -1
    readonly property bool onTop: StackView.status === StackView.Active || StackView.view === null

    focus: true
    background: Rectangle {
        color: NeoColors.page
    }

    FocusController {
        id: controller

        todoId: root.todoId
        onCloseRequested: {
            const stack = NeoUi.stackOf(root) as StackView
            if (stack && stack.currentItem === root)
                stack.pop()
        }
    }

    // The confetti of a strike's or a claim's award, over the whole window while this screen is on top.
    ConfettiLayer {
        parent: root.Overlay.overlay ? root.Overlay.overlay : root
    }

    header: NeoAppBar {
        title: controller.taskExists ? controller.title : "专注"
        backAction: controller.taskExists ? () => controller.requestLeave() : null

        NeoIconButton {
            visible: controller.taskExists
            iconName: "description"
            tooltip: "任务详情"
            onClicked: (NeoUi.stackOf(root) as StackView).push(taskPage, { todoId: root.todoId, fromFocus: true })
        }
        NeoIconButton {
            visible: controller.taskExists
            iconName: controller.session && controller.session.running ? "pause" : "play"
            tooltip: controller.session && controller.session.running ? "暂停" : "继续计时"
            onClicked: controller.togglePause()
        }
        NeoIconButton {
            visible: controller.taskExists
            iconName: controller.autoRead ? "volume_up" : "volume_off"
            tooltip: "朗读任务"
            fill: controller.autoRead ? NeoColors.highlight : "transparent"
            iconColor: controller.autoRead ? NeoColors.ink : NeoColors.mutedText
            onClicked: controller.toggleTts()
        }
    }

    // The keys work while the page has the keyboard; a focused field or button takes Space for itself.
    Keys.onPressed: event => {
        if (!root.onTop)
            return
        if (event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier) {
            if (controller.spaceMayPause(root.Window.activeFocusItem))
                controller.togglePause()
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                   && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
            if (controller.hasCurrentStep)
                controller.strike()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            if (controller.taskExists)
                controller.requestLeave()
            else
                controller.closeRequested()
            event.accepted = true
        }
    }
    StackView.onActivated: root.forceActiveFocus()

    FocusMissing {
        anchors.fill: parent
        visible: !controller.taskExists
        onBack: controller.closeRequested()
    }

    FocusVictory {
        anchors.fill: parent
        visible: controller.taskExists && !controller.hasCurrentStep
        controller: controller
    }

    Flickable {
        id: battle

        anchors.fill: parent
        visible: controller.taskExists && controller.hasCurrentStep
        contentWidth: width
        contentHeight: Math.max(height, field.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: field

            x: (battle.width - width) / 2
            y: Math.max(24, (battle.contentHeight - implicitHeight) / 2)
            width: Math.min(battle.width - 32, 560)
            spacing: 24

            FocusStatusPanel {
                width: parent.width
                controller: controller
            }
            FocusMonster {
                anchors.horizontalCenter: parent.horizontalCenter
                controller: controller
            }
            FocusActionPanel {
                width: parent.width
                controller: controller
            }
        }
    }

    Component {
        id: taskPage

        TodoPage {}
    }
}
