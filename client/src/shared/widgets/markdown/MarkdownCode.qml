import QtQuick
import Tandrel.Widgets

// A markdown code block: monospace, on a sunken box, scrolling sideways when wide.
Item {
    id: root

    required property string code
    required property int fontSize

    implicitHeight: box.height + 8

    Rectangle {
        id: box

        y: 4
        width: root.width
        height: codeText.implicitHeight + 16
        radius: 4
        color: NeoColors.sunken
        border.width: 1
        border.color: NeoColors.sunken

        Flickable {
            anchors.fill: parent
            anchors.margins: 8
            contentWidth: codeText.implicitWidth
            contentHeight: codeText.implicitHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Text {
                id: codeText

                text: root.code
                textFormat: Text.PlainText
                color: NeoColors.ink
                font.family: "DejaVu Sans Mono, Consolas, monospace"
                font.pixelSize: root.fontSize - 2
            }
        }
    }
}
