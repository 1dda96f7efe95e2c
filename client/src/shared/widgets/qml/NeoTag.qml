import QtQuick
import Tandrel.Widgets

// A small pill label with a thin ink outline (yellow by default).
Rectangle {
    id: root

    property string text: ""
    property color fill: NeoColors.highlight

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: fill
    border.width: 1.5
    border.color: NeoColors.ink
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label

        anchors.centerIn: parent
        text: root.text
        color: NeoColors.onColor(root.fill)
        font.pixelSize: 12
        font.weight: 700
    }
}
