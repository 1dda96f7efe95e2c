import QtQuick
import QtQuick.Shapes
import Tandrel.Widgets

// An indeterminate circular progress spinner: a three-quarter arc turning once every 900 ms.
Item {
    id: root

    property color color: NeoColors.primary
    property real lineWidth: Math.max(2, size / 9)
    property real size: 18
    property string accessibleLabel: "加载中"

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: accessibleLabel

    // A shape rather than a Canvas: the arc stays a cheap scene-graph node instead of a repainted image.
    Shape {
        id: arc

        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            fillColor: "transparent"
            strokeColor: root.color
            strokeWidth: root.lineWidth
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: arc.width / 2
                centerY: arc.height / 2
                radiusX: (Math.min(arc.width, arc.height) - root.lineWidth) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
