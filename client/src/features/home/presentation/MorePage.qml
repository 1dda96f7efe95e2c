import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The "more" page: the menu under a top bar with a back button.
Page {
    id: root

    background: Rectangle {
        color: NeoColors.page
    }

    header: NeoAppBar {
        title: "更多"
    }

    MenuSheet {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 640)
    }
}
