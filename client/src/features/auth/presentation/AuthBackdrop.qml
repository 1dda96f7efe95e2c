import QtQuick
import Tandrel.Widgets

// The decoration behind the sign-in forms: a few flat shapes in the kit's colours, out of the way of input
// and of screen readers.
Item {
    id: root

    Accessible.ignored: true
    enabled: false

    Rectangle {
        x: -width * 0.35
        y: -height * 0.3
        width: 260
        height: 260
        radius: 130
        color: NeoColors.highlight
        border.width: 2
        border.color: NeoColors.ink
    }

    Rectangle {
        x: root.width - width * 0.6
        y: root.height * 0.18
        width: 150
        height: 150
        radius: 28
        rotation: 18
        color: NeoColors.orange
        border.width: 2
        border.color: NeoColors.ink
    }

    Rectangle {
        x: root.width * 0.08
        y: root.height - height * 0.55
        width: 190
        height: 190
        radius: 95
        color: Qt.rgba(NeoColors.primary.r, NeoColors.primary.g, NeoColors.primary.b, 0.18)
        border.width: 2
        border.color: NeoColors.ink
    }
}
