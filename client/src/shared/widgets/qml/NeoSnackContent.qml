import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The body of a snack message: its tone icon, the title and the message (each left out when empty).
RowLayout {
    id: root

    property string title: ""
    property string message: ""
    // NeoSnackTone.
    property int tone: NeoSnackTone.Info

    spacing: 12

    NeoIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 1
        name: root.tone === NeoSnackTone.Error ? "error" : root.tone === NeoSnackTone.Success ? "check_circle" : "info"
        color: root.tone === NeoSnackTone.Error ? NeoColors.errorText
                                                : root.tone === NeoSnackTone.Success ? NeoColors.successText
                                                                                     : NeoColors.primary
        size: 22
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Text {
            Layout.fillWidth: true
            visible: root.title.length > 0
            text: root.title
            color: NeoColors.ink
            font.pixelSize: 15
            font.weight: 700
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            visible: root.message.length > 0
            text: root.message
            color: NeoColors.secondaryText
            font.pixelSize: 15
            font.weight: 500
            wrapMode: Text.Wrap
        }
    }
}
