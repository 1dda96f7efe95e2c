import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// A line of the completed section: when it was finished, then the task line with its more button.
RowLayout {
    id: root

    property int todoId: -1
    property string title: ""
    property string emoji: ""
    property bool daily: false
    property string completedLabel: ""

    signal menuRequested(int todoId, Item anchor, real x, real y)

    objectName: "completedRow"
    spacing: 8

    Text {
        Layout.preferredWidth: 72
        text: root.completedLabel
        color: NeoColors.secondaryText
        font.pixelSize: 13
    }

    TodoListItem {
        Layout.fillWidth: true
        todoId: root.todoId
        title: root.title
        emoji: root.emoji
        daily: root.daily
        done: true
        dimmed: true
        showMoreButton: true
        onMenuRequested: (anchor, x, y) => root.menuRequested(root.todoId, anchor, x, y)
    }
}
