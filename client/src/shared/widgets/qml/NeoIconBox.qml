import QtQuick
import Tandrel.Widgets

// An icon on a rounded square of colour.
Rectangle {
    id: root

    required property string iconName
    property real size: 40
    property color fill: NeoColors.sunken

    implicitWidth: size
    implicitHeight: size
    radius: size > 36 ? 12 : 8
    color: fill
    Accessible.ignored: true

    NeoIcon {
        anchors.centerIn: parent
        name: root.iconName
        size: Math.round(root.size * 0.52)
        color: NeoColors.onColor(root.fill)
    }
}
