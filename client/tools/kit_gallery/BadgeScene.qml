import QtQuick
import Tandrel.Widgets

// The points badge counting and bumping: it gains 150 hundredths, then spends 300.
SceneBase {
    id: root

    property real balance: 1299

    heading: "积分徽章 Badge"

    Row {
        spacing: 24

        PointsBadge {
            balance: root.balance
            tappable: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "余额（百分之一分）：" + root.balance
            color: NeoColors.secondaryText
            font.pixelSize: 15
        }
    }

    Row {
        spacing: 12

        NeoButton {
            text: "+1.5 分"
            onClicked: root.balance += 150
        }

        NeoButton {
            text: "-3 分"
            variant: NeoButtonVariant.Secondary
            onClicked: root.balance -= 300
        }
    }

    Timer {
        interval: 600
        running: true
        onTriggered: root.balance += 150
    }
}
