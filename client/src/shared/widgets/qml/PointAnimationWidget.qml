import QtQuick
import Tandrel.Widgets

// The floating "+n 积分" badge of an award, drawn from its animation's current frame; the whole layer lets
// every pointer event through and stays out of the accessibility tree.
Item {
    id: root

    required property NeoPointAnimation animation

    anchors.fill: parent
    Accessible.ignored: true

    Rectangle {
        id: badge

        anchors.centerIn: parent
        width: row.implicitWidth + 36
        height: row.implicitHeight + 20
        radius: height / 2
        color: NeoColors.surface
        border.width: 2
        border.color: NeoColors.ink
        scale: root.animation.scale
        opacity: root.animation.opacity
        transform: Translate {
            y: -root.animation.lift
        }

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 10

            NeoStarCoin {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
            }

            Text {
                id: number

                anchors.verticalCenter: parent.verticalCenter
                text: "+" + root.animation.shown
                color: NeoColors.ink
                font: NeoText.number(40, 900)
                lineHeight: NeoText.numberLineHeight
            }

            Text {
                anchors.baseline: number.baseline
                text: "积分"
                color: NeoColors.secondaryText
                font.pixelSize: 14
                font.weight: 700
            }
        }
    }
}
