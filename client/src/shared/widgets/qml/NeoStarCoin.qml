import QtQuick
import Tandrel.Widgets

// The points coin: an orange disc with an ink outline and a star.
Rectangle {
    id: root

    property real size: 22

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: NeoColors.orange
    border.width: size >= 28 ? 2 : 1.5
    border.color: NeoColors.ink
    Accessible.ignored: true

    NeoIcon {
        anchors.centerIn: parent
        name: "star_filled"
        size: Math.round(root.size * 0.62)
        color: NeoColors.ink
    }
}
