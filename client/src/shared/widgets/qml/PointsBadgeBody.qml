import QtQuick
import Tandrel.Widgets

// The look of the points badge: a yellow pill holding the star coin and a number.
Rectangle {
    id: root

    property int number: 0

    implicitWidth: row.implicitWidth + 18
    implicitHeight: 36
    radius: height / 2
    color: NeoColors.highlight
    border.width: 2
    border.color: NeoColors.ink

    Row {
        id: row

        anchors.verticalCenter: parent.verticalCenter
        x: 6
        spacing: 6

        NeoStarCoin {
            anchors.verticalCenter: parent.verticalCenter
            size: 24
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.number
            color: NeoColors.ink
            font: NeoText.number(16)
            lineHeight: NeoText.numberLineHeight
        }
    }
}
