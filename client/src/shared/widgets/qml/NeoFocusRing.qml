import QtQuick
import Tandrel.Widgets

// The keyboard-focus outline: 2 wide in primary blue, 4 outside its target, following the target's corners.
Rectangle {
    id: root

    // The item the ring surrounds (a sibling, or the parent).
    property Item target: parent
    // Corner radius of the target.
    property real targetRadius: 12
    // Whether keyboard focus is to be shown.
    property bool shown: false

    readonly property bool targetIsParent: target === parent

    x: (targetIsParent ? 0 : target.x) - 6
    y: (targetIsParent ? 0 : target.y) - 6
    width: target.width + 12
    height: target.height + 12
    radius: targetRadius + 6
    color: "transparent"
    border.width: 2
    border.color: NeoColors.primary
    visible: shown
    Accessible.ignored: true
}
