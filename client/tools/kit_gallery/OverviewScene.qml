import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// A quick look at the visual language: a header, a card, buttons and progress.
SceneBase {
    id: root

    heading: "Tandrel 视觉语言"

    NeoTabHeader {
        width: parent.width
        title: "清单"

        PointsBadge {
            balance: 88800
            tappable: true
        }
    }

    NeoSurface {
        width: parent.width

        ColumnLayout {
            width: parent.width
            spacing: 12

            RowLayout {
                spacing: 12

                NeoIconBox {
                    iconName: "bolt"
                    fill: NeoColors.orange
                    size: 48
                }

                ColumnLayout {
                    spacing: 2

                    Text {
                        text: "📝 写周报"
                        color: NeoColors.ink
                        font.pixelSize: 17
                        font.weight: 800
                    }

                    Text {
                        text: "3 / 5 步 · 预计 25 分钟"
                        color: NeoColors.secondaryText
                        font.pixelSize: 13
                    }
                }
            }

            NeoProgressBar {
                Layout.fillWidth: true
                value: 0.6
                valueText: "3/5"
            }

            RowLayout {
                spacing: 12

                NeoButton {
                    text: "开始专注"
                    iconName: "play"
                    expand: true
                }

                NeoButton {
                    text: "编辑步骤"
                    iconName: "edit_note"
                    variant: NeoButtonVariant.Secondary
                }
            }
        }
    }
}
