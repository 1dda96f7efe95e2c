import QtQuick
import Tandrel.Widgets

// A generic dialog with long, scrolling content and three actions that wrap.
SceneBase {
    id: root

    property string answer: ""

    heading: "对话框 Dialog"
    Component.onCompleted: Qt.callLater(open)

    function open() {
        NeoUi.dialog(root, announcement, {}, value => root.answer = String(value))
    }

    Text {
        text: "回答：" + root.answer
        color: NeoColors.ink
        font.pixelSize: 15
    }

    Component {
        id: announcement

        NeoDialog {
            id: dialog

            title: "公告：新版本上线了 🎉"

            MarkdownRenderer {
                width: parent.width
                baseSize: 15
                text: "## 这次更新了什么\n- 专注页可以**朗读任务**\n- 奖池支持 #十连抽\n- 修复了若干问题\n\n"
                      + "感谢每一位反馈的朋友！\n\n" + "更多内容……\n".repeat(12)
            }

            actions: [
                NeoButton {
                    text: "以后再说"
                    variant: NeoButtonVariant.Ghost
                    onClicked: NeoUi.close(dialog, "later")
                },
                NeoButton {
                    text: "查看详情"
                    variant: NeoButtonVariant.Secondary
                    onClicked: NeoUi.close(dialog, "details")
                },
                NeoButton {
                    text: "知道了"
                    focus: true
                    onClicked: NeoUi.close(dialog, "ok")
                }
            ]
        }
    }
}
