import QtQuick
import Tandrel.Widgets

// A day number in a rounded outlined box: today on white, the selected day on yellow.
Rectangle {
    id: root

    property int dayNumber: 1

    width: 30
    height: 30
    radius: 9
    border.width: 2
    border.color: NeoColors.ink

    Text {
        anchors.centerIn: parent
        text: root.dayNumber
        color: NeoColors.ink
        font: NeoText.number(15)
    }
}
