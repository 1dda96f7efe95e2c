import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// A square icon button (40 by default, with a tap area of at least 48) on a white or transparent fill.
NeoPressable {
    id: root

    required property string iconName
    // Shown after 500 ms of hover, and read by assistive technology.
    property string tooltip: ""
    property int iconSize: 20
    property color fill: "transparent"
    // The icon's colour; by default ink on a transparent fill, else whatever reads best on the fill.
    property color iconColor: fill.a === 0 ? NeoColors.ink : NeoColors.onColor(fill)
    property int boxSize: 40
    property real radius: 12
    property color outlineColor: fill.a === 0 ? "transparent" : NeoColors.ink

    implicitWidth: Math.max(48, boxSize)
    implicitHeight: Math.max(48, boxSize)
    focusTarget: box
    focusRadius: radius
    accessibleLabel: tooltip

    ToolTip.text: tooltip
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.delay: 500

    background: Rectangle {
        id: box

        x: (root.width - width) / 2
        y: (root.height - height) / 2
        width: root.boxSize
        height: root.boxSize
        radius: root.radius
        color: root.shownPressed ? NeoColors.stateFill(root.fill, true)
                                 : root.hovered ? NeoColors.stateFill(root.fill, false) : root.fill
        border.width: root.outlineColor.a === 0 ? 0 : 2
        border.color: root.enabled ? root.outlineColor : NeoColors.rule

        Behavior on color {
            enabled: !NeoMotion.reduced

            ColorAnimation {
                duration: NeoMotion.press
            }
        }
    }

    contentItem: Item {
        NeoIcon {
            anchors.centerIn: parent
            name: root.iconName
            size: root.iconSize
            color: root.enabled ? root.iconColor : NeoColors.secondaryText
        }
    }
}
