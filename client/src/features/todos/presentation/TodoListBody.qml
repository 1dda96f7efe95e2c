import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// The scrolling list of the tab. Only the rows in view (and a short way beyond) exist: the list model
// flattens the three sections, and what stands above the rows is the list's header.
ListView {
    id: root

    required property TodoListController controller
    // In split mode rows are selected instead of opened.
    property bool selecting: false

    signal openRequested(int todoId)
    signal focusRequested(int todoId)
    signal menuRequested(int todoId, Item anchor, real x, real y)
    signal addRequested
    signal calendarRequested

    objectName: "todoList"
    model: controller.listModel
    spacing: 8
    bottomMargin: 16
    reuseItems: true
    cacheBuffer: 240
    currentIndex: -1
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    // Pulled down further than 72 from the top: fetch the tasks again.
    onDragEnded: {
        if (verticalOvershoot < -72)
            controller.refresh();
    }

    header: TodoListHeader {
        x: 16
        width: root.width - 32
        controller: root.controller
        onAddRequested: root.addRequested()
    }

    delegate: TodoListEntry {
        x: 16
        width: root.width - 32
        controller: root.controller
        selecting: root.selecting
        onOpenRequested: todoId => root.openRequested(todoId)
        onFocusRequested: todoId => root.focusRequested(todoId)
        onMenuRequested: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
        onCalendarRequested: root.calendarRequested()
    }

    add: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: (NeoMotion.reduced ? 0 : 200)
        }
    }
    // A row pushed aside or moved while it is still fading in would otherwise keep the opacity it had
    // reached.
    displaced: Transition {
        NumberAnimation {
            property: "y"
            duration: (NeoMotion.reduced ? 0 : 200)
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "opacity"
            to: 1
            duration: (NeoMotion.reduced ? 0 : 200)
        }
    }
    move: Transition {
        NumberAnimation {
            property: "y"
            duration: (NeoMotion.reduced ? 0 : 200)
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            property: "opacity"
            to: 1
            duration: (NeoMotion.reduced ? 0 : 200)
        }
    }
}
