import QtQuick
import Tandrel.Widgets

// A markdown image loaded from the network, top left; its markdown text stands in when it cannot be loaded.
Item {
    id: root

    // The web address, or empty for anything else.
    required property string url
    required property string source
    required property int fontSize

    readonly property bool failed: url.length === 0 || picture.status === Image.Error

    implicitHeight: failed ? fallback.implicitHeight : picture.status === Image.Ready ? picture.height : 0

    Image {
        id: picture

        width: Math.min(root.width, implicitWidth)
        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
        source: root.url
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        visible: status === Image.Ready
    }

    Text {
        id: fallback

        width: root.width
        visible: root.failed
        text: root.source
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: NeoColors.ink
        font.pixelSize: root.fontSize
    }
}
