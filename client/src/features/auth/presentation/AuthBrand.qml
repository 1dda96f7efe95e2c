import QtQuick
import Tandrel.Widgets

// The application's mark above the forms: its icon in a circle (a bolt when the image cannot be loaded), the
// name and the line under it.
Column {
    id: root

    spacing: 8

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 84
        height: 84
        radius: 42
        color: NeoColors.surface
        border.width: 2
        border.color: NeoColors.ink
        clip: true

        Image {
            id: icon

            anchors.centerIn: parent
            width: 58
            height: 58
            source: "qrc:/assets/app_icon.png"
            sourceSize: Qt.size(160, 160)
            fillMode: Image.PreserveAspectCrop
            Accessible.ignored: true
        }

        NeoIcon {
            anchors.centerIn: parent
            visible: icon.status === Image.Error
            name: "bolt"
            size: 44
            color: NeoColors.orange
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Tandrel"
        color: NeoColors.ink
        font.pixelSize: 28
        font.weight: 900
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "把卡住的任务拆成眼前这一步"
        color: NeoColors.secondaryText
        font.pixelSize: 14
        font.weight: 600
    }
}
