import QtQuick
import Tandrel.Widgets

// One destination of the navigation bar: its icon above its label, on a yellow rounded fill when selected.
NeoPressable {
    id: root

    required property string label
    required property string iconName

    pressedScale: 1.0
    accessibleLabel: label
    Accessible.role: Accessible.PageTab
    Accessible.selected: root.selected
    focusTarget: fill
    focusRadius: fill.radius

    contentItem: Item {}

    background: Rectangle {
        id: fill

        anchors.centerIn: parent
        width: Math.min(parent.width - 12, 112)
        height: parent.height - 12
        radius: 14
        color: root.selected ? NeoColors.highlight
                             : root.hovered ? NeoColors.stateFill(NeoColors.surface, false) : "transparent"
        border.width: root.selected ? 2 : 0
        border.color: NeoColors.ink

        Column {
            anchors.centerIn: parent
            spacing: 2

            NeoIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.iconName
                size: 22
                color: root.selected ? NeoColors.ink : NeoColors.secondaryText
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.label
                color: root.selected ? NeoColors.ink : NeoColors.secondaryText
                font.pixelSize: 12
                font.weight: root.selected ? 800 : 600
            }
        }
    }
}
