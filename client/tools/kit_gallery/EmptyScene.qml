import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// Empty states: with an illustration, compact, and with the icon box.
SceneBase {
    id: root

    heading: "空状态 Empty states"

    RowLayout {
        width: parent.width
        spacing: 24

        NeoEmptyState {
            Layout.preferredWidth: 280
            illustration: "assets/illustrations/empty_todo.png"
            title: "清单空空的"
            message: "在上面输入一件事，回车就能加上"
            actionLabel: "批量添加"
            linkLabel: "看看小贴士"
        }

        NeoEmptyState {
            Layout.preferredWidth: 280
            Layout.alignment: Qt.AlignTop
            compact: true
            illustration: "assets/illustrations/empty_rewards.png"
            title: "还没有抽到奖励"
        }

        NeoEmptyState {
            Layout.preferredWidth: 280
            Layout.alignment: Qt.AlignTop
            iconName: "lightbulb"
            title: "还没有小贴士哦"
            message: "写几句提醒自己的话，会在首页偶尔出现"
            actionLabel: "添加贴士"
        }
    }

    NeoEmptyState {
        width: 320
        iconName: "cloud_off"
        illustration: "assets/illustrations/missing.png"
        title: "图片丢失时留出空白"
        message: "这张插图的路径不存在"
    }
}
