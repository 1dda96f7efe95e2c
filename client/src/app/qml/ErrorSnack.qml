import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.App

// A short error message at the bottom of the window: a title and a line of text.
Rectangle {
    id: root

    function show(title: string, message: string) {
        titleLabel.text = title
        messageLabel.text = message
        visible = true
        hideTimer.restart()
    }

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    width: Math.min(parent.width - 32, 420)
    height: content.implicitHeight + 24
    visible: false
    radius: 14
    color: "white"
    border.color: "#1A1A1A"
    border.width: 2

    Accessible.role: Accessible.AlertMessage
    Accessible.name: titleLabel.text + " " + messageLabel.text

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            radius: 5
            color: "#FF6B5B"
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                id: titleLabel

                Layout.fillWidth: true
                font.bold: true
                font.pixelSize: 15
                color: "#1A1A1A"
                wrapMode: Text.Wrap
            }

            Label {
                id: messageLabel

                Layout.fillWidth: true
                font.pixelSize: 14
                color: "#5B5549"
                wrapMode: Text.Wrap
            }
        }
    }

    Timer {
        id: hideTimer

        interval: 3000
        onTriggered: root.visible = false
    }
}
