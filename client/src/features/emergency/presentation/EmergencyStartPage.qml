import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The one-tap start screen; the match reel arrives with the one-tap start work.
Page {
    id: root

    background: Rectangle {
        color: NeoColors.page
    }

    header: NeoAppBar {
        title: "一键启动"
    }

    NeoEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        illustration: "assets/illustrations/select_task.png"
        title: "一键启动"
    }
}
