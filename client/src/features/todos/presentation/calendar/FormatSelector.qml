import QtQuick
import Tandrel.Widgets

// Two segments, "周" and "月", in one outlined box; the chosen one is filled.
Rectangle {
    id: root

    property bool monthFormat: false

    signal chosen(bool monthFormat)

    implicitWidth: 2 * 56 + 4
    implicitHeight: 36
    radius: 10
    border.width: 2
    border.color: NeoColors.ink
    color: NeoColors.surface

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: [{ label: "周", month: false }, { label: "月", month: true }]

            NeoPressable {
                id: segment

                required property var modelData
                readonly property bool isChosen: modelData.month === root.monthFormat

                width: 56
                height: parent.height
                pressedScale: 1.0
                focusRadius: 8
                selected: isChosen
                accessibleLabel: modelData.label
                onClicked: root.chosen(modelData.month)

                background: Rectangle {
                    radius: 8
                    color: segment.isChosen ? NeoColors.highlight : "transparent"
                }

                contentItem: Text {
                    text: segment.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: NeoColors.ink
                    font.pixelSize: 14
                    font.weight: segment.isChosen ? 800 : 600
                }
            }
        }
    }
}
