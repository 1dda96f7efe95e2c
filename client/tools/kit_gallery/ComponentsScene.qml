import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The small shared components: surfaces, tags, pills, icon boxes, progress, headers, the app bar, the points
// badge, the typewriter title and the loading skeleton.
SceneBase {
    id: root

    heading: "组件 Components"

    NeoAppBar {
        width: parent.width
        title: "任务详情：把周报写完并发给团队"
        backVisible: true

        NeoIconButton {
            iconName: "edit"
            tooltip: "编辑任务"
        }

        PointsBadgeAction {
            balance: 129900
        }
    }

    NeoTabHeader {
        width: parent.width
        title: "清单"

        NeoIconButton {
            iconName: "more_horiz"
            tooltip: "更多"
        }
    }

    RowLayout {
        width: parent.width
        spacing: 16

        NeoSurface {
            Layout.preferredWidth: 300

            ColumnLayout {
                spacing: 8

                Text {
                    text: "小贴士"
                    color: NeoColors.ink
                    font.pixelSize: 15
                    font.weight: 800
                }

                Text {
                    Layout.preferredWidth: 260
                    text: "先做五分钟，做不下去再停 🍅"
                    wrapMode: Text.Wrap
                    color: NeoColors.secondaryText
                    font.pixelSize: 15
                }

                Row {
                    spacing: 6

                    NeoTag {
                        text: "我知道了"
                    }

                    NeoTag {
                        text: "SSR"
                        fill: NeoColors.primary
                    }

                    NeoTag {
                        text: "每日"
                        fill: NeoColors.success
                    }
                }
            }
        }

        ColumnLayout {
            spacing: 12

            Row {
                spacing: 10

                Repeater {
                    model: [["psychology", "#FF8CC6", 56], ["calendar", NeoColors.primary, 40],
                        ["person", NeoColors.highlight, 40], ["settings", NeoColors.sunken, 36],
                        ["lightbulb", NeoColors.orange, 28], ["system_update", NeoColors.success, 40]]

                    NeoIconBox {
                        required property var modelData

                        anchors.verticalCenter: parent.verticalCenter
                        iconName: modelData[0]
                        fill: modelData[1]
                        size: modelData[2]
                    }
                }
            }

            Row {
                spacing: 16

                PointsBadge {
                    balance: 129900
                    tappable: true
                }

                PointsBadge {
                    balance: 1299
                }

                NeoStarCoin {
                    size: 32
                }
            }
        }
    }

    NeoSectionHeader {
        width: parent.width
        title: "现在做"
        count: 3
        first: true

        NeoTextAction {
            text: "整理"
        }
    }

    NeoProgressBar {
        width: parent.width
        value: 0.6
        valueText: "3/5"
    }

    NeoProgressBar {
        width: parent.width / 2
        value: 1
        fill: NeoColors.success
    }

    NeoProgressBar {
        width: parent.width / 2
        value: 0.08
        fill: NeoColors.orange
        barHeight: 8
    }

    TypewriterTitle {
        width: parent.width
        title: "今天也要一步一步来 ✨"
    }

    NeoSkeletonList {
        width: parent.width
    }
}
