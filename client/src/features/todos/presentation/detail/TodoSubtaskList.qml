import QtQuick
import Tandrel.Todos

// The top-level steps of the task, one card each; a changed text or place gives a fresh card.
Column {
    id: root

    required property TodoDetailController controller

    spacing: 8

    Repeater {
        model: root.controller.steps

        SubtaskRow {
            width: root.width
            controller: root.controller
            selecting: root.controller.selecting
        }
    }
}
