import QtQuick
import Tandrel.Widgets

// A confirmation dialog as screens open it: plain, destructive or with cancel emphasised.
SceneBase {
    id: root

    property string answer: "（尚未回答）"

    heading: "确认对话框 Confirm"
    Component.onCompleted: Qt.callLater(open)

    function open() {
        if (root.mode === "destructive")
            NeoUi.confirm(root, "删除这个任务？", "删除后 5 秒内可以撤销。", "删除", { "destructive": true },
                          ok => root.answer = ok ? "删除" : "取消")
        else if (root.mode === "emphasize")
            NeoUi.confirm(root, "放弃这次专注？", "计时会停下，已完成的步骤会保留。", "放弃",
                          { "emphasizeCancel": true, "cancelLabel": "继续专注" }, ok => root.answer = String(ok))
        else
            NeoUi.confirm(root, "开始专注？", "AI 会先把任务拆成几个小步骤。", "开始", {}, ok => root.answer = String(ok))
    }

    Text {
        text: "回答：" + root.answer
        color: NeoColors.ink
        font.pixelSize: 15
    }

    NeoButton {
        text: "再问一次"
        onClicked: root.open()
    }
}
