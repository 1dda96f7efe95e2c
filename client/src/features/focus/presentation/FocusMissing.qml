import QtQuick
import Tandrel.Widgets

// The task has left the task list while the screen was open.
Item {
    id: root

    signal back

    Column {
        anchors.centerIn: parent
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "任务已不存在"
            color: NeoColors.secondaryText
            font.pixelSize: 18
        }
        NeoButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "返回"
            onClicked: root.back()
        }
    }
}
