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

    // The header's height as last seen. When the header grows (the offline banner comes) the view keeps its rows
    // where they were, which would push the quick add out of sight: a list that was at its top is put back there.
    property real headerHeight: 0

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
    onHeaderItemChanged: headerHeight = headerItem ? headerItem.height : 0

    Connections {
        target: root.headerItem

        // Whether or not the view has already moved its rows down by the growth, a list within that distance
        // of its top was at its top.
        function onHeightChanged() {
            const grown = Math.max(0, root.headerItem.height - root.headerHeight);
            root.headerHeight = root.headerItem.height;
            if (!root.moving && root.contentY - root.originY <= grown + 1)
                Qt.callLater(root.positionViewAtBeginning);
        }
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
