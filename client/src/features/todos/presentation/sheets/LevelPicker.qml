import QtQuick
import Tandrel.Widgets

// Six square tiles for the levels 0 to 5, wrapping when narrow; the selected one is yellow.
Flow {
    id: root

    property int level: 1

    signal picked(int level)

    spacing: 8

    Repeater {
        model: 6

        NeoPressable {
            id: tile

            required property int index
            readonly property bool isSelected: index === root.level

            width: 48
            height: 48
            selected: isSelected
            accessibleLabel: "难度 " + index
            Accessible.checkable: true
            Accessible.checked: isSelected
            focusRadius: 10
            onClicked: root.picked(index)

            background: Rectangle {
                radius: 10
                border.width: 2
                border.color: NeoColors.ink
                color: tile.isSelected ? NeoColors.highlight : NeoColors.surface

                Behavior on color {
                    ColorAnimation {
                        duration: (NeoMotion.reduced ? 0 : 150)
                        easing.type: Easing.InOutQuad
                    }
                }
            }

            contentItem: Text {
                text: tile.index
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: NeoText.number(18)
                color: tile.isSelected ? NeoColors.ink : NeoColors.secondaryText

                Behavior on color {
                    ColorAnimation {
                        duration: (NeoMotion.reduced ? 0 : 150)
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }
}
