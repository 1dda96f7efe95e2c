import QtQuick
import Tandrel.Widgets

// Stands in for the emoji of a new task while the AI chooses one: a grey sparkle that pulses, or stands
// still when motion is reduced.
NeoIcon {
    id: root

    property real pulse: 1.0

    name: "auto_awesome"
    color: NeoColors.mutedText
    size: 22
    opacity: NeoMotion.reduced ? 0.6 : pulse

    SequentialAnimation on pulse {
        running: !NeoMotion.reduced && root.visible
        loops: Animation.Infinite

        NumberAnimation {
            from: 0.35
            to: 1.0
            duration: 700
            easing.type: Easing.InOutSine
        }

        NumberAnimation {
            from: 1.0
            to: 0.35
            duration: 700
            easing.type: Easing.InOutSine
        }
    }
}
