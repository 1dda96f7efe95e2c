import QtQuick
import Tandrel.Widgets

// One icon of the kit's set, drawn in any colour at any size.
Image {
    id: root

    required property string name
    property color color: NeoColors.ink
    property int size: 24

    width: size
    height: size
    sourceSize: Qt.size(size, size)
    source: name.length > 0 ? NeoIcons.url(name, color) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
