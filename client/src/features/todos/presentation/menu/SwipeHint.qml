import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// The strip above the "now" rows that teaches the gestures until the user says "知道了".
Rectangle {
    id: root

    // The place wants the hint (there are rows to swipe); it still shows only until "知道了".
    property bool wanted: true

    objectName: "swipeHint"
    implicitHeight: row.implicitHeight + 16
    visible: wanted && hint.visible
    radius: 10
    color: NeoColors.sunken

    SwipeHintController {
        id: hint
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 8

        NeoIcon {
            name: "swipe"
            size: 18
            color: NeoColors.secondaryText
        }

        Text {
            Layout.fillWidth: true
            text: "右滑完成 · 左滑推迟 · 长按更多"
            color: NeoColors.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        NeoTextAction {
            text: "知道了"
            onClicked: hint.dismiss()
        }
    }
}
