import QtQuick
import Tandrel.Widgets

// Every illustration and the application icon.
SceneBase {
    id: root

    heading: "插图 Illustrations"

    Flow {
        width: parent.width
        spacing: 24

        Repeater {
            model: ["empty_todo", "empty_rewards", "empty_pool", "rewards_hero", "select_task", "focus_rocket",
                "arena_platform", "victory_trophy"]

            Column {
                required property string modelData

                spacing: 6

                NeoIllustration {
                    asset: "assets/illustrations/" + parent.modelData + ".png"
                    pictureHeight: 148
                }

                Text {
                    text: parent.modelData
                    color: NeoColors.secondaryText
                    font.pixelSize: 12
                }
            }
        }

        Column {
            spacing: 6

            NeoIllustration {
                asset: "assets/app_icon.png"
                pictureHeight: 148
            }

            Text {
                text: "app_icon"
                color: NeoColors.secondaryText
                font.pixelSize: 12
            }
        }
    }
}
