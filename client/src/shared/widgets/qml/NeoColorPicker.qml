import QtQuick
import Tandrel.Widgets

// The ten task colours as swatches, ten to a row from 480 wide, else five. The selected swatch (whose ARGB
// decimal text equals `value`) is outlined, ticked and slightly larger.
Grid {
    id: root

    // The selected colour as a task stores it: the decimal text of its ARGB value.
    property string value: ""

    signal picked(string value)

    columns: width >= 480 ? 10 : 5

    Repeater {
        model: NeoColors.taskColors

        NeoPressable {
            id: swatch

            required property color modelData
            required property int index
            readonly property string argb: NeoColors.argbText(modelData)
            readonly property bool isSelected: argb === root.value

            objectName: "swatch" + index
            width: 48
            height: 48
            pressedScale: 1.0
            focusTarget: chip
            focusRadius: 8
            selected: isSelected
            accessibleLabel: "颜色 " + (index + 1) + "/10"
            onClicked: root.picked(argb)

            background: Rectangle {
                id: chip

                x: 8
                y: 8
                width: 32
                height: 32
                radius: 8
                color: swatch.modelData
                border.width: swatch.isSelected ? 3 : 2
                border.color: NeoColors.ink
                scale: swatch.isSelected ? 1.15 : 1.0

                Behavior on scale {
                    enabled: !NeoMotion.reduced

                    NumberAnimation {
                        duration: NeoMotion.small
                        easing.type: Easing.OutQuad
                    }
                }

                NeoIcon {
                    anchors.centerIn: parent
                    visible: swatch.isSelected
                    name: "check"
                    size: 20
                    color: NeoColors.onColor(swatch.modelData)
                }
            }

            contentItem: Item {}
        }
    }
}
