import QtQuick
import Tandrel.Widgets

// The add-task sheet; its fields arrive with the task editing sheets.
NeoSheet {
    id: root

    title: "添加任务"

    NeoEmptyState {
        width: parent ? parent.width : 0
        compact: true
        iconName: "add"
        title: "添加任务"
    }
}
