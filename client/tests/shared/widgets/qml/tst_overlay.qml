import QtQuick
import QtQuick.Controls
import QtTest
import Tandrel.Widgets
import Tandrel.WidgetsTest

// Dialogs, sheets, snacks, undo, the loading wait and the points animation, through the overlay host.
Item {
    id: root

    property var answer: "none"

    width: 800
    height: 600

    Item {
        id: screen

        anchors.fill: parent
    }

    NeoOverlayHost {
        id: host
    }

    Component {
        id: valueDialog

        NeoDialog {
            id: dialog

            title: "选一个"
            actions: [
                NeoButton {
                    objectName: "pickButton"
                    text: "选"
                    onClicked: NeoUi.close(dialog, "picked")
                }
            ]
        }
    }

    Component {
        id: submitSheet

        NeoSheet {
            id: sheet

            title: "添加"
            submit: () => NeoUi.close(sheet, "submitted")

            TextArea {
                objectName: "sheetField"
                width: parent.width
                focus: true
            }
        }
    }

    TestCase {
        name: "Overlay"
        when: windowShown

        function init() {
            root.answer = "none"
            NeoMotion.reduced = true
            // A frame that outlives its route reads a null route while it is torn down.
            failOnWarning(/TypeError/)
        }

        function cleanup() {
            host.dismissAll()
            host.snacks.removeAll()
            tryCompare(host, "openRoutes", 0)
            wait(200)
        }

        function routeContent() {
            return findChild(root.Window.window.contentItem, "cancelButton")
        }

        function test_escapeAndTheBarrierAnswerNo() {
            NeoUi.confirm(screen, "删除？", "删除后可以撤销", "删除", {}, ok => root.answer = ok)
            tryCompare(host, "openRoutes", 1)
            wait(200)
            keyClick(Qt.Key_Escape)
            tryCompare(root, "answer", false)

            root.answer = "none"
            NeoUi.confirm(screen, "删除？", "删除后可以撤销", "删除", {}, ok => root.answer = ok)
            wait(200)
            mouseClick(root, 10, 10)
            tryCompare(root, "answer", false)
        }

        function test_enterConfirmsAPlainConfirmation() {
            NeoUi.confirm(screen, "开始？", "", "开始", {}, ok => root.answer = ok)
            wait(200)
            keyClick(Qt.Key_Return)
            tryCompare(root, "answer", true)
        }

        function test_aDestructiveConfirmationFocusesCancel() {
            NeoUi.confirm(screen, "删除？", "", "删除", { "destructive": true }, ok => root.answer = ok)
            wait(200)
            const confirm = findChild(root.Window.window.contentItem, "confirmButton")
            const cancel = findChild(root.Window.window.contentItem, "cancelButton")
            compare(confirm.variant, NeoButtonVariant.Danger)
            compare(cancel.variant, NeoButtonVariant.Ghost)
            verify(cancel.activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(root, "answer", false)
        }

        function test_emphasizedCancelIsTheFilledButton() {
            NeoUi.confirm(screen, "放弃？", "", "放弃", { "emphasizeCancel": true, "cancelLabel": "继续" },
                          ok => root.answer = ok)
            wait(200)
            const confirm = findChild(root.Window.window.contentItem, "confirmButton")
            const cancel = findChild(root.Window.window.contentItem, "cancelButton")
            compare(cancel.variant, NeoButtonVariant.Primary)
            compare(cancel.text, "继续")
            compare(confirm.variant, NeoButtonVariant.Secondary)
            verify(cancel.activeFocus)
            mouseClick(confirm)
            tryCompare(root, "answer", true)
        }

        function test_aDialogClosesWithItsValue() {
            NeoUi.dialog(screen, valueDialog, {}, value => root.answer = value)
            wait(200)
            mouseClick(findChild(root.Window.window.contentItem, "pickButton"))
            tryCompare(root, "answer", "picked")
            tryCompare(host, "openRoutes", 0)
        }

        function test_ctrlEnterSubmitsASheet() {
            NeoUi.sheet(screen, submitSheet, {}, value => root.answer = value)
            wait(200)
            const field = findChild(root.Window.window.contentItem, "sheetField")
            verify(field.activeFocus)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            tryCompare(root, "answer", "submitted")
        }

        function test_theLoadingWaitRefusesEscapeAndOffersAWayOutLater() {
            TestBridge.showLoading(screen, "先手动开始", 7, 3000, 300, 5000)
            tryCompare(host, "openRoutes", 1)
            keyClick(Qt.Key_Escape)
            mouseClick(root, 10, 10)
            wait(100)
            compare(host.openRoutes, 1)
            const cancel = routeContent()
            verify(!cancel.visible)
            tryCompare(cancel, "visible", true, 2000)
            verify(cancel.activeFocus)
            mouseClick(cancel)
            tryCompare(TestBridge, "loadingResult", -1)
            tryCompare(host, "openRoutes", 0)
            // The work runs on; its late answer is dropped.
            tryCompare(TestBridge, "pendingWork", 0, 6000)
            compare(TestBridge.loadingResult, -1)
        }

        function test_theLoadingWaitEndsWithTheWork() {
            TestBridge.showLoading(screen, "", 7, 100, 50, 5000)
            tryCompare(TestBridge, "loadingResult", 7, 2000)
            tryCompare(host, "openRoutes", 0)
            verify(!routeContent() || !routeContent().visible)
        }

        function test_snacksShowTheirTextAndTone() {
            const snack = NeoUi.snack(screen, "完成失败", "请检查网络后重试", { "isError": true, "isSuccess": true })
            compare(snack.tone, NeoSnackTone.Error)
            compare(snack.durationMs, 5000)
            compare(host.snacks.current, snack)
            const offScreen = Qt.createQmlObject("import QtQuick; Item {}", root)
            offScreen.parent = null
            compare(NeoUi.snack(offScreen, "不会出现", ""), null)
            offScreen.destroy()
        }

        function test_theUndoActionRestores() {
            let restored = 0
            let committed = 0
            NeoUi.undo(screen, "已删除「写周报」", () => ++committed, () => ++restored)
            const action = findChild(host, "snackAction")
            tryCompare(action, "visible", true)
            mouseClick(action)
            tryVerify(() => restored === 1)
            compare(committed, 0)
        }

        function test_aFollowingSnackCommitsTheDeletion() {
            let restored = 0
            let committed = 0
            NeoUi.undo(screen, "已删除步骤", () => ++committed, () => ++restored)
            host.snacks.hideCurrent()
            tryVerify(() => committed === 1)
            compare(restored, 0)
        }

        function test_aNewAwardReplacesTheOneOnScreen() {
            NeoUi.points(screen, 5000, 5000)
            NeoUi.points(screen, 5000, 4900)
            compare(host.pointsItem, null)
            NeoUi.points(screen, 5000, 5030)
            const first = host.pointsItem
            verify(first !== null)
            compare(first.animation.points, 1)
            compare(host.announcement, "获得 1 积分")
            NeoUi.points(screen, 5000, 5250)
            verify(host.pointsItem !== first)
            compare(host.pointsItem.animation.points, 3)
            tryCompare(host, "pointsItem", null, 2000)
        }
    }
}
