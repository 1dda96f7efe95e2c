import QtQuick
import QtQuick.Controls
import QtTest
import Tandrel.Widgets
import Tandrel.Home

Item {
    id: window

    width: 900
    height: 700

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: HomePage {}
    }

    TextField {
        id: quickAdd

        width: 200
    }

    TextEdit {
        id: notes

        y: 60
        width: 200
        height: 40
    }

    TextEdit {
        id: readOnlyNotes

        y: 110
        width: 200
        height: 40
        readOnly: true
    }

    NeoOverlayHost {
        id: overlay
    }

    TestCase {
        name: "HomePage"
        when: windowShown

        property var home: stack.currentItem

        function init() {
            overlay.dismissAll()
            quickAdd.text = ""
            home.controller.reducedMotion = true
            home.controller.goToTab(0)
            home.forceActiveFocus()
        }

        function test_ctrl2SwitchesTab() {
            const poolButton = findChild(home, "rewardPoolButton")
            verify(!poolButton.visible)
            keyClick(Qt.Key_2, Qt.ControlModifier)
            compare(home.controller.currentIndex, 1)
            compare(home.controller.title, "奖励")
            verify(poolButton.visible)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            compare(home.controller.title, "清单")
        }

        function test_ctrl3DoesNothing() {
            keyClick(Qt.Key_3, Qt.ControlModifier)
            compare(home.controller.currentIndex, 0)
            compare(home.controller.title, "清单")
            compare(overlay.openRoutes, 0)
        }

        function test_nTypedIntoField() {
            quickAdd.forceActiveFocus()
            keyClick(Qt.Key_N)
            compare(quickAdd.text, "n")
            wait(50)
            compare(overlay.openRoutes, 0)
        }

        // The rule behind the N key: any editable text, or anything inside one, holds letters back.
        function test_unlessTypingRule_data() {
            return [
                { tag: "nothing focused", item: null, allows: true },
                { tag: "the screen", item: home, allows: true },
                { tag: "text field", item: quickAdd, allows: false },
                { tag: "inside a text field", item: quickAdd.background, allows: false },
                { tag: "text area", item: notes, allows: false },
                { tag: "read-only text", item: readOnlyNotes, allows: true }
            ]
        }

        function test_unlessTypingRule(data) {
            compare(UnlessTyping.allows(data.item), data.allows)
        }

        function test_nWithoutFieldOpensAddTask() {
            verify(!quickAdd.activeFocus)
            keyClick(Qt.Key_N)
            tryCompare(overlay, "openRoutes", 1)
            compare(quickAdd.text, "")
        }
    }
}
