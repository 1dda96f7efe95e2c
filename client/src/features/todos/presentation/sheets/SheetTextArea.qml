import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel.Widgets

// A multi-line field of the task sheets: label above, an outlined area that grows from `minLines` to
// `maxLines` lines (then scrolls), a hint line and the error line below.
ColumnLayout {
    id: root

    property string label: ""
    property string placeholder: ""
    property string hint: ""
    property string errorText: ""
    property int minLines: 3
    property int maxLines: 8
    property alias text: area.text
    property alias area: area
    // Takes the keyboard focus when the sheet opens.
    property bool initialFocus: false

    readonly property real lineHeight: fontMetrics.lineSpacing

    spacing: 6

    FontMetrics {
        id: fontMetrics

        font: area.font
    }

    Text {
        visible: root.label.length > 0
        text: root.label
        color: NeoColors.secondaryText
        font.pixelSize: 13
        font.weight: 700
    }

    T.ScrollView {
        id: scroller

        focus: root.initialFocus
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(area.contentHeight, root.minLines * root.lineHeight),
                                         root.maxLines * root.lineHeight) + area.topPadding + area.bottomPadding
        contentWidth: availableWidth
        clip: true

        T.TextArea {
            id: area

            width: scroller.availableWidth
            focus: true
            topPadding: 12
            bottomPadding: 12
            leftPadding: 14
            rightPadding: 14
            wrapMode: TextEdit.Wrap
            color: NeoColors.ink
            selectionColor: Qt.rgba(NeoColors.primary.r, NeoColors.primary.g, NeoColors.primary.b, 0.3)
            selectedTextColor: NeoColors.ink
            font.pixelSize: 15
            Accessible.name: root.label
            Accessible.description: root.errorText.length > 0 ? root.errorText : root.hint

            Text {
                x: area.leftPadding
                y: area.topPadding
                visible: area.text.length === 0 && !area.preeditText
                text: root.placeholder
                color: NeoColors.mutedText
                font: area.font
            }
        }

        background: NeoFieldFrame {
            focused: area.activeFocus
            error: root.errorText.length > 0
            enabled: area.enabled
        }
    }

    Text {
        Layout.fillWidth: true
        visible: root.hint.length > 0
        text: root.hint
        color: NeoColors.secondaryText
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    Text {
        Layout.fillWidth: true
        visible: root.errorText.length > 0
        text: root.errorText
        color: NeoColors.errorText
        font.pixelSize: 12
        font.weight: 600
        wrapMode: Text.Wrap
    }
}
