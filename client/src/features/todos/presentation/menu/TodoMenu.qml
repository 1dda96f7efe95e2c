import QtQuick
import QtQuick.Controls
import Tandrel.Todos
import Tandrel.Widgets

// The task menu of the task lines: shown at a line's more button or at the pointer, hidden again when asked
// for the same place while it is open.
Menu {
    id: root

    // Where the tasks are looked up instead of the task list (the calendar's day), or null.
    property alias records: controller.records

    // The task was reopened or its deletion staged.
    signal cancelled(int todoId)

    property Item _anchor: null
    property double _closedAt: 0

    function toggleFor(todoId, anchor, x, y) {
        // A press outside closes the menu before the same button's click would reopen it.
        const justClosed = Date.now() - _closedAt < 250
        if ((opened || justClosed) && anchor === _anchor && controller.todoId === todoId) {
            close()
            return
        }
        if (!controller.prepare(todoId))
            return
        _anchor = anchor
        popup(anchor, x, y)
    }

    onClosed: _closedAt = Date.now()

    TodoMenuController {
        id: controller

        onCancelled: todoId => root.cancelled(todoId)
    }

    Instantiator {
        model: controller.items

        delegate: MenuItem {
            required property var modelData

            text: modelData.label
            icon.source: NeoIcons.url(modelData.iconName, modelData.destructive ? NeoColors.danger : NeoColors.ink)
            icon.color: modelData.destructive ? NeoColors.danger : "transparent"
            onTriggered: controller.trigger(modelData.action)
        }

        onObjectAdded: (index, object) => root.insertItem(index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
