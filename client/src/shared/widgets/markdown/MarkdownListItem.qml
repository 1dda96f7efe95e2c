import QtQuick
import Tandrel.Widgets

// An item of a markdown list: its marker (a dot, a number or a check box), then its text.
Item {
    id: root

    required property string html
    required property string plainText
    required property int indent
    // "ul", "ol" or "todo".
    required property string marker
    required property string number
    required property bool checked
    required property int fontSize

    implicitHeight: itemText.implicitHeight

    Rectangle {
        visible: root.marker === "ul"
        x: root.indent
        y: 12
        width: 5
        height: 5
        radius: 2.5
        color: NeoColors.ink
    }

    Text {
        id: numberText

        visible: root.marker === "ol"
        x: root.indent
        anchors.baseline: itemText.baseline
        text: root.number + ". "
        color: NeoColors.ink
        font.pixelSize: root.fontSize
    }

    NeoIcon {
        id: box

        visible: root.marker === "todo"
        x: root.indent
        y: itemText.y + itemText.baselineOffset - Math.round(size * 0.85)
        name: root.checked ? "check_box" : "check_box_blank"
        size: root.fontSize
        color: root.checked ? NeoColors.successText : NeoColors.primary
        Accessible.ignored: false
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: root.checked
    }

    MarkdownText {
        id: itemText

        x: root.indent + (root.marker === "ul" ? 9 : root.marker === "ol" ? numberText.implicitWidth + 4 : box.size + 4)
        width: root.width - x
        html: root.html
        plainText: root.plainText
        fontSize: root.fontSize
    }
}
