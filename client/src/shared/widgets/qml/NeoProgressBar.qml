import QtQuick
import Tandrel.Widgets

// Progress on a fully rounded sunken track; the fill carries an ink edge while it is partly full.
Item {
    id: root

    // 0 to 1; values outside are clamped.
    property real value: 0
    property color fill: NeoColors.primary
    property real barHeight: 12
    // Read with the label "步骤进度", e.g. "3/5".
    property string valueText: ""

    readonly property real shownValue: Math.max(0, Math.min(1, value))
    // The fill's current share of the track (animating toward shownValue).
    readonly property alias drawnValue: bar.progress

    implicitWidth: 200
    implicitHeight: barHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "步骤进度"
    Accessible.description: valueText

    Rectangle {
        id: track

        anchors.fill: parent
        radius: height / 2
        color: NeoColors.sunken
    }

    Rectangle {
        id: bar

        property real progress: root.shownValue

        height: parent.height
        // A sliver of progress still shows as a rounded end.
        width: progress > 0 ? Math.max(height, parent.width * progress) : 0
        radius: height / 2
        color: root.fill

        Behavior on progress {
            enabled: !NeoMotion.reduced

            NumberAnimation {
                duration: NeoMotion.medium
                easing.type: Easing.Bezier
                easing.bezierCurve: NeoMotion.standard
            }
        }

        Rectangle {
            anchors.right: parent.right
            width: 2
            height: parent.height
            color: NeoColors.ink
            visible: bar.progress > 0 && bar.progress < 1
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: NeoColors.ink
    }
}
