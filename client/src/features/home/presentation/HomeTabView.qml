import QtQuick
import QtQuick.Controls
import Tandrel.Widgets
import Tandrel.Todos
import Tandrel.Focus

// The two pages of the home screen side by side; only the bar, the shortcuts and the badge change the tab,
// never a swipe. The rewards page keeps to 640 wide on a wide window; the task page lays itself out.
SwipeView {
    id: root

    property int animationMs: 250

    interactive: false
    clip: true

    contentItem: ListView {
        model: root.contentModel
        interactive: false
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: 0
        preferredHighlightEnd: 0
        highlightMoveDuration: root.animationMs
        currentIndex: root.currentIndex
    }

    HomeTodoTab {
        onFocusRequested: todoId => FocusLauncher.start(root, todoId, false)
    }

    Item {
        UnifiedRewardPage {
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width >= 600 ? Math.min(parent.width, 640) : parent.width
        }
    }
}
