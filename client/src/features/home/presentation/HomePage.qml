import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The screen a signed-in user lives on.
Page {
    id: root

    background: Rectangle {
        color: "#FAF5EA"
    }

    header: ToolBar {
        implicitHeight: 64

        background: Rectangle {
            color: "#FAF5EA"
        }

        Label {
            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: "清单"
            font.pixelSize: 24
            font.bold: true
            color: "#1A1A1A"
            Accessible.role: Accessible.Heading
        }
    }
}
