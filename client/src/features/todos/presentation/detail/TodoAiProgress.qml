import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The AI breakdown at work: a spinner and the answer growing under it.
ScrollView {
    id: root

    property string text: ""

    contentWidth: availableWidth

    Column {
        width: root.availableWidth
        topPadding: 32
        spacing: 16

        NeoSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 36
            accessibleLabel: "AI 正在拆成小步骤"
        }

        Text {
            x: 24
            width: parent.width - 48
            text: root.text
            wrapMode: Text.Wrap
            color: NeoColors.secondaryText
            font.pixelSize: 14
            lineHeight: 1.3
        }
    }
}
