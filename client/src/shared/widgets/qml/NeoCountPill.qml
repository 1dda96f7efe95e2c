import QtQuick
import Tandrel.Widgets

// A count in a sunken pill, e.g. beside a section title.
Rectangle {
    id: root

    property int count: 0

    implicitWidth: Math.max(implicitHeight, number.implicitWidth + 14)
    implicitHeight: number.implicitHeight + 4
    radius: height / 2
    color: NeoColors.sunken
    Accessible.role: Accessible.StaticText
    Accessible.name: String(count)

    Text {
        id: number

        anchors.centerIn: parent
        text: root.count
        color: NeoColors.ink
        font: NeoText.number(12)
        lineHeight: NeoText.numberLineHeight
    }
}
