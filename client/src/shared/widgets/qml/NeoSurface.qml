import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A flat card: a fill, a 2-wide outline and rounded corners around its content.
T.Pane {
    id: root

    property color fill: NeoColors.surface
    property color outlineColor: NeoColors.ink
    property real outlineWidth: 2
    property real radius: 12

    padding: 16
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    background: Rectangle {
        color: root.fill
        radius: root.radius
        border.width: root.outlineWidth
        border.color: root.outlineColor
    }
}
