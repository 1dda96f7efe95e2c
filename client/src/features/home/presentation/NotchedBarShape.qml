import QtQuick
import QtQuick.Shapes
import Tandrel.Widgets

// The outline of the navigation bar: a rounded rectangle (radius 16) whose top edge dips into a circular
// notch of radius 37, centred 6 above the top edge, so it meets the edge at the centre ± √(37² − 6²).
// The path is fixed; it is drawn again only when the bar is resized.
Shape {
    id: root

    readonly property real notchRadius: 37
    readonly property real notchMargin: 6
    readonly property real cornerRadius: 16
    readonly property real notchHalfWidth: Math.sqrt(notchRadius * notchRadius - notchMargin * notchMargin)
    // Half the stroke, so the outline stays inside the item.
    readonly property real inset: 1

    ShapePath {
        fillColor: NeoColors.surface
        strokeColor: NeoColors.ink
        strokeWidth: 2
        joinStyle: ShapePath.RoundJoin

        startX: root.inset + root.cornerRadius
        startY: root.inset

        PathLine {
            x: root.width / 2 - root.notchHalfWidth
            y: root.inset
        }
        PathArc {
            x: root.width / 2 + root.notchHalfWidth
            y: root.inset
            radiusX: root.notchRadius
            radiusY: root.notchRadius
            direction: PathArc.Counterclockwise
        }
        PathLine {
            x: root.width - root.inset - root.cornerRadius
            y: root.inset
        }
        PathArc {
            x: root.width - root.inset
            y: root.inset + root.cornerRadius
            radiusX: root.cornerRadius
            radiusY: root.cornerRadius
        }
        PathLine {
            x: root.width - root.inset
            y: root.height - root.inset - root.cornerRadius
        }
        PathArc {
            x: root.width - root.inset - root.cornerRadius
            y: root.height - root.inset
            radiusX: root.cornerRadius
            radiusY: root.cornerRadius
        }
        PathLine {
            x: root.inset + root.cornerRadius
            y: root.height - root.inset
        }
        PathArc {
            x: root.inset
            y: root.height - root.inset - root.cornerRadius
            radiusX: root.cornerRadius
            radiusY: root.cornerRadius
        }
        PathLine {
            x: root.inset
            y: root.inset + root.cornerRadius
        }
        PathArc {
            x: root.inset + root.cornerRadius
            y: root.inset
            radiusX: root.cornerRadius
            radiusY: root.cornerRadius
        }
    }
}
