import QtQuick
import Tandrel.Widgets

// One block of a MarkdownRenderer, drawn by its kind.
Loader {
    id: root

    required property string kind
    required property string html
    required property string plainText
    required property int indent
    required property string marker
    required property string number
    required property bool checked
    required property string code
    required property string imageUrl
    required property string imageSource
    required property int fontSize
    required property int fontWeight
    required property color accent

    sourceComponent: kind === "header" ? heading : kind === "paragraph" ? paragraph : kind === "code" ? codeBlock
                   : kind === "image" ? image : kind === "hr" ? rule : kind === "item" ? listItem : null

    Component {
        id: heading

        MarkdownHeading {
            html: root.html
            plainText: root.plainText
            fontSize: root.fontSize
            fontWeight: root.fontWeight
            accent: root.accent
        }
    }

    Component {
        id: paragraph

        MarkdownText {
            topPadding: 2
            bottomPadding: 2
            html: root.html
            plainText: root.plainText
            fontSize: root.fontSize
        }
    }

    Component {
        id: codeBlock

        MarkdownCode {
            code: root.code
            fontSize: root.fontSize
        }
    }

    Component {
        id: image

        MarkdownImage {
            url: root.imageUrl
            source: root.imageSource
            fontSize: root.fontSize
        }
    }

    Component {
        id: rule

        Item {
            implicitHeight: 24

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: NeoColors.rule
            }
        }
    }

    Component {
        id: listItem

        MarkdownListItem {
            html: root.html
            plainText: root.plainText
            indent: root.indent
            marker: root.marker
            number: root.number
            checked: root.checked
            fontSize: root.fontSize
        }
    }
}
