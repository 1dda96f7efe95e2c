import QtQuick
import Tandrel.Widgets

// The points badge as the last action of a top bar: not pressable, centred, with 12 of space on its right.
Item {
    id: root

    // The balance in hundredths of a point.
    property real balance: 0

    implicitWidth: badge.implicitWidth + 12
    // As tall as the icon buttons beside it, so that a row of actions lines up.
    implicitHeight: Math.max(48, badge.implicitHeight)

    PointsBadge {
        id: badge

        anchors.verticalCenter: parent.verticalCenter
        balance: root.balance
    }
}
