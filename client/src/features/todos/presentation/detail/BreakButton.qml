import QtQuick
import Tandrel.Widgets

// The offer to break a task without steps into small ones, or after a breakdown that gave none, to retry or
// write the steps by hand.
Flickable {
    id: root

    property bool failed: false

    signal decomposeRequested
    signal writeOwnRequested

    contentWidth: width
    contentHeight: Math.max(height, content.implicitHeight + 32)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    NeoEmptyState {
        id: content

        x: (root.width - width) / 2
        y: (root.contentHeight - implicitHeight) / 2
        width: Math.min(root.width - 32, 360)
        compact: true
        iconName: "auto_awesome"
        title: root.failed ? "这次 AI 没给出步骤" : "任务太难？"
        message: root.failed ? "可以再试一次，或者自己写几步" : "让 AI 帮你拆解成简单的步骤"
        actionLabel: root.failed ? "重试" : "只拆步骤"
        linkLabel: root.failed ? "自己写" : ""
        onActionTriggered: root.decomposeRequested()
        onLinkTriggered: root.writeOwnRequested()
    }
}
