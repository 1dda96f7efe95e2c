import QtQuick
import Tandrel.Widgets

// Markdown text (AI coaching, announcements) drawn in the visual language: a column of its blocks that takes
// exactly the height it needs; the caller provides scrolling.
Column {
    id: root

    property string text: ""
    // 16 for AI texts, 15 for announcements.
    property int baseSize: 16

    Repeater {
        model: MarkdownRenderModel {
            text: root.text
            baseSize: root.baseSize
        }

        MarkdownBlock {
            width: root.width
        }
    }
}
