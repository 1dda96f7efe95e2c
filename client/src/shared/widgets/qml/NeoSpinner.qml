import QtQuick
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

    Canvas {
        id: arc

        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const context = getContext("2d")
            context.reset()
            context.lineWidth = root.lineWidth
            context.lineCap = "round"
            context.strokeStyle = root.color
            context.beginPath()
            context.arc(width / 2, height / 2, (Math.min(width, height) - root.lineWidth) / 2, -Math.PI / 2, Math.PI)
            context.stroke()
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.visible
        }
    }

    onColorChanged: arc.requestPaint()
    onLineWidthChanged: arc.requestPaint()
}
