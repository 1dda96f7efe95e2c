import QtQuick
import Tandrel.Widgets

// The rewards tab of the home screen; the draws and the inventory arrive with the rewards screens.
Item {
    id: root

    NeoEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        illustration: "assets/illustrations/empty_rewards.png"
        title: "奖励"
    }
}
