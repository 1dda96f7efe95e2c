import QtQuick
import Tandrel.Widgets

// The task list tab of the home screen; the list itself arrives with the task screens.
Item {
    id: root

    NeoEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        illustration: "assets/illustrations/empty_todo.png"
        title: "清单"
    }
}
