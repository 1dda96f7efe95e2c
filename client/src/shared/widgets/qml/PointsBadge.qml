import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The points balance of the headers. It counts to a new number, bumps when points are earned, and flies between
// two screens that both show it. With `tappable` it is a button ("查看奖励").
NeoPressable {
    id: root

    // The balance in hundredths of a point.
    property real balance: 0
    property bool tappable: false
    // The number shown, counting toward the available points.
    property real shownNumber: badge.available

    implicitWidth: body.implicitWidth
    implicitHeight: tappable ? Math.max(48, body.implicitHeight) : body.implicitHeight
    enabled: tappable
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    focusTarget: body
    focusRadius: body.radius
    accessibleLabel: badge.accessibleLabel
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText

    ToolTip.text: "查看奖励"
    ToolTip.visible: tappable && hovered
    ToolTip.delay: 500

    Behavior on shownNumber {
        enabled: !NeoMotion.reduced

        NumberAnimation {
            duration: NeoMotion.large
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedDecelerate
        }
    }

    PointsBadgeState {
        id: badge

        balance: root.balance
        tappable: root.tappable
        reduced: NeoMotion.reduced
        onBump: bumpAnimation.restart()
    }

    NumberAnimation {
        id: bumpAnimation

        target: badge
        property: "bumpProgress"
        from: 0
        to: 1
        duration: NeoMotion.large
    }

    NeoHeroTag {
        id: hero

        tag: "points-badge"
        target: body
        payload: badge.available
    }

    contentItem: Item {}

    background: PointsBadgeBody {
        id: body

        y: (root.height - height) / 2
        width: implicitWidth
        height: implicitHeight
        number: Math.round(root.shownNumber)
        scale: badge.scale
        opacity: hero.hidden ? 0 : 1
    }
}
