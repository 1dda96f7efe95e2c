import QtQuick
import Tandrel.Widgets

// A markdown heading: a coloured accent bar, then the heading text.
Item {
    id: root

    required property string html
    required property string plainText
    required property int fontSize
    required property int fontWeight
    required property color accent

    implicitHeight: headingText.implicitHeight + 8

    Rectangle {
        y: 4
        width: 3
        height: headingText.implicitHeight
        radius: 4
        color: root.accent
    }

    MarkdownText {
        id: headingText

        x: 11
        y: 4
        width: root.width - x
        html: root.html
        plainText: root.plainText
        fontSize: root.fontSize
        font.weight: root.fontWeight
        Accessible.role: Accessible.Heading
    }
}
