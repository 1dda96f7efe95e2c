import QtQuick
import QtTest
import Tandrel.Widgets

// Buttons: pressing, the held pressed look, keyboard activation, loading and disabled states.
Item {
    id: root

    width: 480
    height: 320

    NeoButton {
        id: button

        x: 40
        y: 40
        text: "保存"
    }

    NeoButton {
        id: small

        x: 40
        y: 140
        text: "小"
        size: NeoButtonSize.Small
    }

    SignalSpy {
        id: clicks

        target: button
        signalName: "clicked"
    }

    TestCase {
        name: "Pressables"
        when: windowShown

        function init() {
            NeoMotion.reduced = false
            button.loading = false
            button.enabled = true
            clicks.clear()
        }

        function test_pressShrinksUnlessMotionIsReduced() {
            mousePress(button)
            tryCompare(button, "scale", 0.97)
            mouseRelease(button)
            tryCompare(button, "scale", 1.0)
            compare(clicks.count, 1)

            NeoMotion.reduced = true
            mousePress(button)
            wait(150)
            compare(button.scale, 1.0)
            verify(button.shownPressed)
            mouseRelease(button)
            compare(clicks.count, 2)
        }

        function test_aQuickTapStillShowsThePressedLook() {
            mousePress(button)
            wait(20)
            mouseRelease(button)
            verify(button.shownPressed)
            tryCompare(button, "shownPressed", false, 500)
        }

        function test_enterAndSpaceActivate() {
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(clicks, "count", 1)
            keyClick(Qt.Key_Space)
            tryCompare(clicks, "count", 2)
            verify(button.visualFocus)
        }

        function test_onlyThePrimaryButtonPresses() {
            mouseClick(button, button.width / 2, button.height / 2, Qt.RightButton)
            wait(50)
            compare(clicks.count, 0)
        }

        function test_aLoadingButtonKeepsItsLookButTakesNoPresses() {
            button.loading = true
            mouseClick(button)
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            wait(150)
            compare(clicks.count, 0)
            verify(Qt.colorEqual(button.background.color, NeoColors.primary))
            compare(button.accessibleLabel, "加载中")
        }

        function test_aDisabledButtonLooksDisabled() {
            button.enabled = false
            verify(Qt.colorEqual(button.background.color, NeoColors.page))
            verify(Qt.colorEqual(button.background.border.color, NeoColors.rule))
            verify(Qt.colorEqual(button.labelColor, NeoColors.secondaryText))
            mouseClick(button)
            compare(clicks.count, 0)
        }

        function test_aSmallButtonKeepsA48HighTapArea() {
            compare(small.height, 48)
            compare(small.background.height, 36)
        }
    }
}
