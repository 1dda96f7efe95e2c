import QtQuick
import Tandrel.Widgets

// The colour tokens, the task colours and the readable colour on each.
SceneBase {
    id: root

    readonly property var tokens: [["ink", NeoColors.ink], ["secondaryText", NeoColors.secondaryText],
        ["mutedText", NeoColors.mutedText], ["page", NeoColors.page], ["surface", NeoColors.surface],
        ["sunken", NeoColors.sunken], ["rule", NeoColors.rule], ["primary", NeoColors.primary],
        ["highlight", NeoColors.highlight], ["orange", NeoColors.orange], ["danger", NeoColors.danger],
        ["success", NeoColors.success], ["errorText", NeoColors.errorText], ["successText", NeoColors.successText]]

    heading: "颜色 Colours"

    Flow {
        width: parent.width
        spacing: 12

        Repeater {
            model: root.tokens

            Rectangle {
                required property var modelData

                width: 128
                height: 76
                radius: 12
                color: modelData[1]
                border.width: 2
                border.color: NeoColors.ink

                Text {
                    anchors.centerIn: parent
                    text: parent.modelData[0] + "\n文字 Aa 123"
                    horizontalAlignment: Text.AlignHCenter
                    color: NeoColors.onColor(parent.modelData[1])
                    font.pixelSize: 13
                    font.weight: 700
                }
            }
        }
    }

    Text {
        text: "任务颜色"
        color: NeoColors.ink
        font.pixelSize: 17
        font.weight: 800
    }

    NeoColorPicker {
        width: parent.width
        value: NeoColors.argbText(NeoColors.taskColors[2])
        onPicked: picked => value = picked
    }

    NeoColorPicker {
        width: 300
        value: NeoColors.argbText(NeoColors.taskColors[4])
        onPicked: picked => value = picked
    }
}
