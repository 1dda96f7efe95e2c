import QtQuick
import Tandrel.Widgets

// The placeholder of a list that is loading: three sunken bars that pulse (steady under reduced motion).
Column {
    id: root

    property real pulse: 0.75

    spacing: 12
    opacity: NeoMotion.reduced ? 0.75 : pulse
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "正在加载"

    SequentialAnimation on pulse {
        running: !NeoMotion.reduced && root.visible
        loops: Animation.Infinite

        NumberAnimation {
            from: 0.55
            to: 1
            duration: 350
            easing.type: Easing.InOutQuad
        }

        NumberAnimation {
            from: 1
            to: 0.55
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }

    Repeater {
        model: 3

        Rectangle {
            width: root.width
            height: 60
            radius: 12
            color: NeoColors.sunken
        }
    }
}
