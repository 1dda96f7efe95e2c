import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// Every button: the variants in three sizes, disabled, loading, with icons; icon buttons, text actions, the
// add button.
SceneBase {
    id: root

    readonly property var variants: [[NeoButtonVariant.Primary, "主要"], [NeoButtonVariant.Secondary, "次要"],
        [NeoButtonVariant.Success, "完成任务"], [NeoButtonVariant.Danger, "删除"], [NeoButtonVariant.Ghost, "取消"]]

    heading: "按钮 Buttons"

    Repeater {
        model: [NeoButtonSize.Large, NeoButtonSize.Medium, NeoButtonSize.Small]

        Row {
            id: sizeRow

            required property int modelData

            spacing: 12

            Repeater {
                model: root.variants

                NeoButton {
                    required property var modelData

                    text: modelData[1]
                    variant: modelData[0]
                    size: sizeRow.modelData
                }
            }
        }
    }

    Row {
        spacing: 12

        NeoButton {
            text: "完成这一步"
            iconName: "bolt"
            size: NeoButtonSize.Large
        }

        NeoButton {
            text: "卡住了"
            iconName: "help"
            variant: NeoButtonVariant.Secondary
            size: NeoButtonSize.Large
        }

        NeoButton {
            text: "保存"
            loading: true
        }

        NeoButton {
            text: "不可用"
            enabled: false
        }

        NeoButton {
            text: "十连抽"
            customFill: NeoColors.highlight
        }
    }

    NeoButton {
        width: 420
        text: "开始专注（AI 先拆步骤）"
        iconName: "play"
        size: NeoButtonSize.Large
    }

    Row {
        spacing: 8

        NeoBackButton {}

        NeoIconButton {
            iconName: "tune"
            tooltip: "奖池设置"
            fill: "white"
        }

        NeoIconButton {
            iconName: "arrow_upward"
            tooltip: "添加奖励"
            fill: NeoColors.primary
        }

        NeoIconButton {
            iconName: "more_horiz"
            tooltip: "更多"
        }

        NeoIconButton {
            iconName: "delete"
            tooltip: "删除"
            fill: "white"
            enabled: false
        }

        NeoTextAction {
            text: "知道了"
        }

        NeoTextAction {
            text: "删除"
            color: NeoColors.errorText
        }

        NeoTextAction {
            text: "不可用"
            enabled: false
        }

        NeoAddFab {
            label: "添加贴士"
        }
    }

    RowLayout {
        width: parent.width

        NeoButton {
            Layout.fillWidth: true
            text: "铺满宽度的按钮"
            variant: NeoButtonVariant.Secondary
        }
    }
}
