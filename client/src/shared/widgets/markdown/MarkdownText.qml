import QtQuick
import Tandrel.Widgets

// A line of markdown text with its inline spans.
Text {
    id: root

    required property string html
    required property string plainText
    required property int fontSize

    text: html
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: NeoColors.ink
    font.pixelSize: fontSize
    Accessible.role: Accessible.StaticText
    Accessible.name: plainText
}
