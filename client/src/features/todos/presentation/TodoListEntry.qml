import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// One row of the list model: a task card of "now" or "later", a completed line, or the folding header of
// "later" or "done". The list reuses entries, so a reused card drops what the previous task left on it.
Item {
    id: root

    required property int index
    required property string kind
    required property int section
    required property int todoId
    required property string title
    required property string emoji
    required property bool pending
    required property color taskColor
    required property bool dimmed
    required property bool daily
    required property bool checked
    required property string completedLabel
    property TodoListController controller
    // In split mode rows are selected instead of opened.
    property bool selecting: false

    signal openRequested(int todoId)
    signal focusRequested(int todoId)
    signal menuRequested(int todoId, Item anchor, real x, real y)
    signal calendarRequested

    implicitHeight: loader.implicitHeight
    height: implicitHeight
    // A card being dragged is drawn over its neighbours.
    z: root.kind === "task" && loader.item && loader.item.dragging ? 2 : 0

    ListView.onReused: {
        if (root.kind === "task" && loader.item)
            loader.item.recycle();
    }

    Loader {
        id: loader

        width: root.width
        sourceComponent: {
            switch (root.kind) {
            case "task":
                return taskRow;
            case "completed":
                return completedRow;
            case "laterHeader":
                return laterHeader;
            default:
                return doneHeader;
            }
        }
    }

    Component {
        id: taskRow

        TodoRow {
            listIndex: root.index
            todoId: root.todoId
            title: root.title
            emoji: root.emoji
            pending: root.pending
            taskColor: root.taskColor
            dimmed: root.dimmed
            daily: root.daily
            checked: root.checked
            controller: root.controller
            section: root.section
            selectedRow: root.selecting && root.todoId === root.controller.selectedId
            onOpenRequested: todoId => root.selecting ? root.controller.select(todoId) : root.openRequested(todoId)
            onFocusRequested: todoId => root.focusRequested(todoId)
            onMenuRequested: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
        }
    }

    Component {
        id: completedRow

        CompletedRow {
            todoId: root.todoId
            title: root.title
            emoji: root.emoji
            daily: root.daily
            completedLabel: root.completedLabel
            onMenuRequested: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
        }
    }

    Component {
        id: laterHeader

        CollapsibleHeader {
            objectName: "laterHeader"
            title: "以后做"
            count: root.controller.laterModel.count
            open: root.controller.laterOpen
            enabled: root.controller.laterToggleable
            onClicked: root.controller.toggleLaterExpanded()
        }
    }

    Component {
        id: doneHeader

        CollapsibleHeader {
            objectName: "doneHeader"
            title: "已完成"
            count: root.controller.doneModel.count
            open: root.controller.doneExpanded
            onClicked: root.controller.toggleDoneExpanded()

            NeoTextAction {
                objectName: "calendarAction"
                visible: root.controller.doneExpanded
                text: "全部记录 ›"
                onClicked: root.calendarRequested()
            }
        }
    }
}
