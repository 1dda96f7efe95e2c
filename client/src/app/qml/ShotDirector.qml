import QtQuick
import QtQuick.Controls
import Tandrel.App
import Tandrel.Widgets
import Tandrel.Auth
import Tandrel.Focus

// Drives the window into a named screen for scripts/screenshot: `tandrel --screenshot FILE -- scene=NAME`.
// Only loaded when such an argument is given.
Item {
    id: root

    property StackView pages: null
    // The wait before the picture, as given to the program (`--screenshot-delay MS`).
    readonly property int screenshotDelay: {
        const at = Qt.application.arguments.indexOf("--screenshot-delay")
        return at >= 0 ? parseInt(Qt.application.arguments[at + 1]) : 1500
    }
    // A focus scene: the task to open focus on, and what to do with the screen's controller once it is there.
    property string focusTask: ""
    property var focusReady: null
    property bool focusLaunched: false
    property FocusController focusController: null
    readonly property string scene: {
        const argument = Qt.application.arguments.find(a => a.startsWith("scene="))
        return argument ? argument.substring(6) : ""
    }
    // The screen the gate shows under every pushed one.
    function home() {
        const gate = pages ? pages.get(0, StackView.DontLoad) : null
        return gate ? gate.item : null
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const children = item.children ?? []
        for (let i = 0; i < children.length; ++i) {
            const found = find(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function fill(page, values) {
        for (const name in values)
            find(page, name).text = values[name]
    }

    // Opens focus on the task named `name` the way the task list does, as soon as the list holds it.
    function openFocus(name, ready) {
        focusTask = name
        focusReady = ready
        focusWait.start()
    }

    function act() {
        switch (scene) {
        case "register":
            pages.push(registerPage)
            break
        case "register-errors":
            pages.push(registerPage)
            Qt.callLater(() => fill(pages.currentItem, { username: "shot", password: "一二三", confirmation: "一二" }))
            Qt.callLater(() => pages.currentItem.submit())
            break
        case "register-taken":
            pages.push(registerPage)
            Qt.callLater(() => fill(pages.currentItem, { username: "taken", password: "pw", confirmation: "pw" }))
            Qt.callLater(() => pages.currentItem.submit())
            break
        case "register-new":
            pages.push(registerPage)
            Qt.callLater(() => fill(pages.currentItem, { username: "new" + Date.now(), password: "pw", confirmation: "pw" }))
            Qt.callLater(() => pages.currentItem.submit())
            break
        case "sign-in-error":
            fill(home(), { username: "nobody", password: "wrong" })
            home().submit()
            break
        case "home-rewards":
            home().controller.goToTab(1)
            break
        case "more":
            home().openMore()
            break
        case "confirm":
            NeoUi.confirm(root, "删除任务？", "删除后可以在 5 秒内撤销", "删除", { destructive: true })
            break
        case "loading":
            ShotScenes.showLoading(root, "AI 正在拆成小步骤…", "先手动开始")
            break
        case "snack-info":
            NeoUi.snack(root, "已复制", "任务名称已复制到剪贴板")
            break
        case "snack-success":
            NeoUi.snack(root, "注册成功", "欢迎加入 Tandrel", { isSuccess: true })
            break
        case "snack-error":
            NeoUi.snack(root, "完成失败", "请检查网络后重试", { isError: true })
            break
        case "sheet":
            NeoUi.sheet(root, sheet)
            break
        case "markdown":
            NeoUi.dialog(root, markdownDialog)
            break
        case "points":
            NeoUi.points(root, 0, 1500)
            break
        case "focus-3":
            openFocus("整理书桌", controller => controller.toggleTimer())
            break
        case "focus-3-timer-hidden":
            openFocus("整理书桌", null)
            break
        case "focus-strike":
            // In slow motion the slash stays in the air for seconds: the picture catches it whatever the
            // exact moment.
            openFocus("写周报", controller => {
                controller.setBattleTimeScale(200)
                focusController = controller
                strikeSoon.start()
            })
            break
        case "focus-victory":
            openFocus("倒垃圾", null)
            break
        case "focus-claimed":
            openFocus("买牛奶", null)
            break
        case "focus-13":
            openFocus("复习单词", null)
            break
        case "focus-missing":
            pages.push(focusPage, { todoId: 987654321 })
            break
        }
    }

    Timer {
        id: focusWait

        interval: 100
        repeat: true
        onTriggered: {
            if (!root.focusLaunched) {
                const id = ShotScenes.todoIdNamed(root, root.focusTask)
                if (id >= 0) {
                    root.focusLaunched = true
                    FocusLauncher.start(root.home(), id, false)
                }
                return
            }
            const controller = ShotScenes.focusControllerOf(root.pages.currentItem)
            if (controller && !root.pages.busy) {
                stop()
                if (root.focusReady)
                    root.focusReady(controller)
            }
        }
    }

    // The strike waits for the first monster to have risen.
    Timer {
        id: strikeSoon

        interval: 500
        onTriggered: root.focusController.strike()
    }

    Timer {
        running: root.scene.length > 0 && root.pages !== null
        // The points animation is taken mid-flight; every other scene has settled by the picture.
        interval: root.scene === "points" ? root.screenshotDelay - 380 : 600
        onTriggered: root.act()
    }

    Component {
        id: focusPage

        FocusPage {}
    }

    Component {
        id: registerPage

        RegisterPage {}
    }

    Component {
        id: sheet

        NeoSheet {
            title: "编辑任务"

            NeoTextField {
                width: parent ? parent.width : 0
                label: "任务名称"
                text: "整理书桌"
            }
            NeoColorPicker {
                width: parent ? parent.width : 0
            }
        }
    }

    Component {
        id: markdownDialog

        NeoDialog {
            title: "公告"

            MarkdownRenderer {
                width: parent ? parent.width : 0
                baseSize: 15
                text: "## 新版本上线\n\n- **一键启动** 更快了\n- 支持 `Ctrl+2` 切换到奖励\n\n> 先做五分钟，剩下的交给惯性。\n\n1. 打开清单\n2. 选一件最小的事"
            }
            actions: [
                NeoButton {
                    text: "知道了"
                    onClicked: NeoUi.close(parent)
                }
            ]
        }
    }
}
