import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// The white strip under the detail: start focus (or go back to it), edit the steps, complete the task.
Rectangle {
    id: root

    required property TodoDetailController controller
    property bool fromFocus: false
    // Space to keep clear at the bottom of the window.
    property real bottomInset: 0

    signal focusRequested(int todoId)
    signal backToFocusRequested
    signal editStepsRequested(int todoId)

    readonly property bool hasSteps: controller.totalSteps > 0

    implicitHeight: column.implicitHeight + 24 + bottomInset
    color: NeoColors.surface

    Rectangle {
        width: parent.width
        height: 1
        color: NeoColors.rule
    }

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        NeoButton {
            Layout.fillWidth: true
            size: NeoButtonSize.Large
            variant: root.controller.allDone ? NeoButtonVariant.Success : NeoButtonVariant.Primary
            iconName: root.controller.allDone ? "check_circle" : "play"
            loading: root.controller.allDone && root.controller.completing
            text: root.controller.allDone ? "完成任务"
                                          : root.fromFocus ? "回到专注"
                                                           : root.hasSteps ? "开始专注" : "开始专注（AI 先拆步骤）"
            onClicked: {
                if (root.controller.allDone)
                    root.controller.completeTask();
                else if (root.fromFocus)
                    root.backToFocusRequested();
                else
                    root.focusRequested(root.controller.todoId);
            }
        }

        NeoButton {
            visible: root.controller.allDone
            Layout.fillWidth: true
            variant: NeoButtonVariant.Secondary
            iconName: "edit_note"
            text: "编辑步骤"
            onClicked: root.editStepsRequested(root.controller.todoId)
        }

        RowLayout {
            visible: !root.controller.allDone
            Layout.fillWidth: true
            spacing: 8

            NeoButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                variant: NeoButtonVariant.Secondary
                text: "编辑步骤"
                onClicked: root.editStepsRequested(root.controller.todoId)
            }

            NeoButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                variant: NeoButtonVariant.Ghost
                loading: root.controller.completing
                text: "完成任务"
                onClicked: root.controller.completeTask()
            }
        }
    }
}
