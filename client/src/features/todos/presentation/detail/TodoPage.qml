import QtQuick
import QtQuick.Controls
import Tandrel.Todos
import Tandrel.Widgets

// The page "任务详情": the detail of one task under an app bar with the points badge and an edit button.
Item {
    id: root

    required property int todoId
    property bool fromFocus: false

    signal focusRequested(int todoId)

    function back() {
        if (!root.fromFocus)
            pane.controller.clearFocusSoon();
        NeoUi.stackOf(root).pop();
    }

    NeoAppBar {
        id: bar

        width: parent.width
        title: "任务详情"
        backAction: root.back

        PointsBadgeAction {
            balance: pane.controller.points
        }

        NeoIconButton {
            visible: pane.controller.exists
            iconName: "edit"
            tooltip: "编辑任务"
            onClicked: TodoSheets.openEditTodo(root, root.todoId)
        }
    }

    TodoDetailPane {
        id: pane

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        todoId: root.todoId
        embedded: false
        fromFocus: root.fromFocus
        onFocusRequested: todoId => root.focusRequested(todoId)
        onBackToFocusRequested: NeoUi.stackOf(root).pop()
        onCloseRequested: NeoUi.stackOf(root).pop()
    }
}
