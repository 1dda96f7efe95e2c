import QtQuick
import Qt5Compat.GraphicalEffects
import Tandrel.Widgets
import Tandrel.Focus

// The current step as a monster: its emoji over the arena platform, the rest of its text on a name plate.
// Every frame of the battle comes from the controller.
Item {
    id: root

    required property FocusController controller

    implicitWidth: 220
    implicitHeight: column.implicitHeight
    opacity: controller.monsterOpacity
    transform: Translate {
        y: root.controller.riseFraction * root.height
    }

    Column {
        id: column

        width: parent.width
        spacing: 20

        Item {
            id: box

            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 220

            NeoIllustration {
                anchors.horizontalCenter: parent.horizontalCenter
                y: box.height - height + 12
                asset: "assets/illustrations/arena_platform.png"
                pictureHeight: 56
                opacity: 0.4
            }

            Item {
                id: body

                anchors.fill: parent
                transform: [
                    Scale {
                        origin.y: body.height
                        yScale: root.controller.faceScaleY
                    },
                    Translate {
                        x: root.controller.shakeX
                    }
                ]

                // Pixel sized, so the system's text size leaves the monster as it is.
                Text {
                    id: face

                    anchors.centerIn: parent
                    text: root.controller.monsterFace
                    font.pixelSize: 160
                    Accessible.ignored: true
                }
                ColorOverlay {
                    anchors.fill: face
                    source: face
                    color: "#FF6B5B"
                    opacity: root.controller.tintOpacity
                    visible: opacity > 0
                    Accessible.ignored: true
                }
            }

            SlashPainter {
                anchors.fill: parent
                visible: root.controller.slashing
                progress: root.controller.slashProgress
                centre: root.controller.slashCentre
                angle: root.controller.slashAngle
                color: root.controller.slashColor
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(plate.implicitWidth + 32, 480)
            height: plate.implicitHeight + 16
            radius: 12
            color: NeoColors.surface
            border.width: 2
            border.color: NeoColors.ink

            Text {
                id: plate

                anchors.centerIn: parent
                width: Math.min(implicitWidth, 448)
                text: root.controller.monsterName
                color: NeoColors.ink
                font.pixelSize: 18
                font.bold: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
