import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// The detail of one task as the list holds it now: header, notes, step progress and organise actions, the
// steps (or the AI breakdown), and the bottom bar.
Item {
    id: root

    property int todoId: -1
    // Inside the task tab (true) or inside TodoPage (false).
    property bool embedded: true
    property bool fromFocus: false
    readonly property alias controller: detail

    signal focusRequested(int todoId)
    signal backToFocusRequested
    // The task was completed inside a page that closes on completion.
    signal closeRequested

    TodoDetailController {
        id: detail

        todoId: root.todoId
        closeOnComplete: !root.embedded
        onCloseRequested: root.closeRequested()
    }

    ConfettiLayer {
        parent: root.Overlay.overlay ? root.Overlay.overlay : root
    }

    NeoEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: !detail.exists
        iconName: "task_alt"
        title: "这个任务已经不在清单里了"
    }

    ColumnLayout {
        anchors.fill: parent
        visible: detail.exists
        spacing: 0

        TodoDetailHeader {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            controller: detail
            embedded: root.embedded
            notesMaxHeight: (root.Window.window ? root.Window.window.height : root.height) / 4
            onEditRequested: TodoSheets.openEditTodo(root, detail.todoId)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.preferredHeight: 1
            color: NeoColors.rule
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            TodoAiProgress {
                anchors.fill: parent
                visible: detail.aiProcessing
                text: detail.streamText
            }

            BreakButton {
                anchors.fill: parent
                visible: !detail.aiProcessing && detail.totalSteps === 0
                failed: detail.aiFailed
                onDecomposeRequested: detail.decompose()
                onWriteOwnRequested: TodoSheets.editSteps(root, detail.todoId)
            }

            ScrollView {
                id: stepScroll

                anchors.fill: parent
                visible: !detail.aiProcessing && detail.totalSteps > 0
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                TodoSubtaskList {
                    x: 20
                    y: 16
                    width: stepScroll.availableWidth - 40
                    controller: detail
                }
            }
        }

        TodoBottomBar {
            Layout.fillWidth: true
            controller: detail
            fromFocus: root.fromFocus
            onFocusRequested: todoId => root.focusRequested(todoId)
            onBackToFocusRequested: root.backToFocusRequested()
            onEditStepsRequested: todoId => TodoSheets.editSteps(root, todoId)
        }
    }
}
