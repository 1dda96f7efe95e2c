import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The back arrow of an app bar. Unless given an action, it pops the page it sits on when there is one below.
NeoIconButton {
    id: root

    // Called instead of popping the page, when set.
    property var backAction: null

    iconName: "arrow_back"
    tooltip: "返回"

    onClicked: {
        if (typeof root.backAction === "function") {
            root.backAction()
            return
        }
        const stack = NeoUi.stackOf(root) as StackView
        if (stack && stack.depth > 1)
            stack.pop()
    }
}
