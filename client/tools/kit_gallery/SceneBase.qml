import QtQuick
import Tandrel.Widgets

// The frame of a scene: a scrolling page with a heading.
Flickable {
    id: root

    property string mode: ""
    property string heading: ""
    default property alias content: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 64
    clip: true

    Column {
        id: column

        x: 32
        y: 32
        width: root.width - 64
        spacing: 16

        Text {
            text: root.heading
            color: NeoColors.ink
            font.pixelSize: 24
            font.weight: 900
        }
    }
}
