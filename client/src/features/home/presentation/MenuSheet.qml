import QtQuick
import Tandrel.Widgets

// The menu of shortcuts and settings; its entries arrive with the menu's own work.
Rectangle {
    id: root

    color: NeoColors.page

    NeoEmptyState {
        anchors.top: parent.top
        anchors.topMargin: 48
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 360)
        iconName: "tune"
        title: "菜单"
    }
}
