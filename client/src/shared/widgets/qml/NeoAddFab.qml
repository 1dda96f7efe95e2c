import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The round add button: 56 wide, primary blue, a white plus.
NeoPressable {
    id: root

    // Tooltip and accessible label.
    property string label: "添加"

    implicitWidth: 56
    implicitHeight: 56
    focusRadius: 28
    accessibleLabel: label

    ToolTip.text: label
    ToolTip.visible: hovered
    ToolTip.delay: 500

    background: Rectangle {
        radius: width / 2
        color: root.shownPressed ? NeoColors.stateFill(NeoColors.primary, true)
                                 : root.hovered ? NeoColors.stateFill(NeoColors.primary, false) : NeoColors.primary
        border.width: 2
        border.color: NeoColors.ink
    }

    contentItem: Item {
        NeoIcon {
            anchors.centerIn: parent
            name: "add"
            size: 32
            color: "white"
        }
    }
}
