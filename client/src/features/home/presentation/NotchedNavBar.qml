import QtQuick
import Tandrel.Widgets

// The bottom navigation: an area 100 high whose lower 64 are the notched bar with the two destinations on
// either side of a 66-wide gap, and the round centre button in the notch above it.
Item {
    id: root

    // Each entry: { label, iconName }.
    property var destinations: []
    property int currentIndex: 0

    signal selected(int index)
    signal centerPressed

    implicitHeight: 100

    NotchedBarShape {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 64
    }

    Row {
        anchors.fill: bar

        Repeater {
            model: root.destinations

            delegate: Item {
                id: slot

                required property var modelData
                required property int index

                width: (bar.width - 66) / 2 + (index === 0 ? 66 : 0)
                height: bar.height

                NavBarItem {
                    width: (bar.width - 66) / 2
                    height: parent.height
                    x: slot.index === 0 ? 0 : 66
                    label: slot.modelData.label
                    iconName: slot.modelData.iconName
                    selected: root.currentIndex === slot.index
                    onClicked: root.selected(slot.index)
                }
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: "一键启动"
        color: NeoColors.ink
        font.pixelSize: 12
        font.weight: 800
        Accessible.ignored: true
    }

    CenterButton {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        onClicked: root.centerPressed()
    }
}
