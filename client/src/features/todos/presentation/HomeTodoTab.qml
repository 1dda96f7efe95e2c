import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// The task list tab: the list alone when narrow, the list beside a detail pane from 1024 wide.
Item {
    id: root

    // The detail of the selected task in split mode; given `todoId`.
    property Component detailPane: embeddedDetail
    readonly property alias controller: listController

    signal openRequested(int todoId)
    signal focusRequested(int todoId)
    signal menuRequested(int todoId, Item anchor, real x, real y)
    signal addRequested
    signal calendarRequested

    onWidthChanged: listController.setWidth(width)
    // Narrow windows open a task on a page of its own (wide ones select it: the pane follows).
    onOpenRequested: todoId => {
        const stack = NeoUi.stackOf(root)
        if (stack)
            stack.push(todoPage, {todoId: todoId})
    }
    onMenuRequested: (todoId, anchor, x, y) => taskMenu.toggleFor(todoId, anchor, x, y)
    onAddRequested: TodoSheets.openAddTodo(root)
    onCalendarRequested: {
        const stack = NeoUi.stackOf(root)
        if (stack)
            stack.push(calendarPage)
    }

    Component {
        id: embeddedDetail

        TodoDetailPane {
            embedded: true
            onFocusRequested: todoId => root.focusRequested(todoId)
        }
    }

    Component {
        id: todoPage

        TodoPage {
            onFocusRequested: todoId => root.focusRequested(todoId)
        }
    }

    TodoMenu {
        id: taskMenu

        objectName: "taskMenu"
    }

    Component {
        id: calendarPage

        TodoCalendarPage {}
    }

    TodoListController {
        id: listController
    }

    TodoListBody {
        id: list

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: listController.splitMode ? 0 : Math.max(0, (root.width - width) / 2)
        width: listController.splitMode ? 400 : Math.min(640, root.width)
        controller: listController
        selecting: listController.splitMode
        onOpenRequested: todoId => root.openRequested(todoId)
        onFocusRequested: todoId => root.focusRequested(todoId)
        onMenuRequested: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
        onAddRequested: root.addRequested()
        onCalendarRequested: root.calendarRequested()
    }

    Rectangle {
        id: divider

        visible: listController.splitMode
        x: list.width
        width: 1
        height: parent.height
        color: NeoColors.rule
    }

    Item {
        visible: listController.splitMode
        anchors.left: divider.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        NeoEmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 360)
            visible: listController.selectedId < 0 || root.detailPane === null
            iconName: "touch_app"
            illustration: "assets/illustrations/select_task.png"
            title: "选一个任务看看详情"
            message: "左侧点一下任务，这里就会显示它的步骤"
        }

        // Keyed by the id: a new selection gets a fresh pane.
        Repeater {
            model: listController.selectedId >= 0 && root.detailPane !== null ? [listController.selectedId] : []

            Loader {
                required property int modelData

                anchors.fill: parent
                sourceComponent: root.detailPane
                onLoaded: item.todoId = modelData
            }
        }
    }
}
