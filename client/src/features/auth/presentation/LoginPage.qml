import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sign-in screen a signed-out user sees.
Page {
    id: root

    background: Rectangle {
        color: "#FAF5EA"
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        spacing: 20

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 88
            Layout.preferredHeight: 88
            radius: 44
            color: "white"
            border.color: "#1A1A1A"
            border.width: 2

            Label {
                anchors.centerIn: parent
                text: "⚡"
                font.family: "Noto Color Emoji"
                font.pixelSize: 44
            }
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Tandrel"
            font.pixelSize: 30
            font.bold: true
            color: "#1A1A1A"
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "把卡住的任务拆成眼前这一步"
            font.pixelSize: 15
            color: "#5B5549"
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: card.implicitHeight + 48
            radius: 20
            color: "white"
            border.color: "#1A1A1A"
            border.width: 2

            ColumnLayout {
                id: card

                anchors.fill: parent
                anchors.margins: 24
                spacing: 8

                Label {
                    text: "欢迎回来"
                    font.pixelSize: 24
                    font.bold: true
                    color: "#1A1A1A"
                    Accessible.role: Accessible.Heading
                }

                Label {
                    text: "登录后继续今天的任务"
                    font.pixelSize: 15
                    color: "#5B5549"
                }
            }
        }
    }
}
