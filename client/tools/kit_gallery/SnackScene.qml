import QtQuick
import Tandrel.Widgets

// Snack messages in their tones, and the undo protocol.
SceneBase {
    id: root

    property string log: ""

    heading: "消息 Snacks"
    Component.onCompleted: Qt.callLater(show)

    function show() {
        if (root.mode === "error")
            NeoUi.snack(root, "完成失败", "请检查网络后重试", { "isError": true })
        else if (root.mode === "success")
            NeoUi.snack(root, "已保存", "奖池已经更新", { "isSuccess": true })
        else if (root.mode === "undo")
            NeoUi.undo(root, "已删除「写周报」", () => root.log += "已提交删除\n", () => root.log += "已恢复\n")
        else
            NeoUi.snack(root, "提示", "网络连接失败，显示的是本地数据")
    }

    NeoButton {
        text: "再来一条"
        onClicked: root.show()
    }

    Text {
        text: root.log
        color: NeoColors.ink
        font.pixelSize: 15
    }
}
