import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The header of a section that folds: title, count, an optional trailing action and a chevron.
NeoPressable {
    id: root

    property string title: ""
    property int count: 0
    property bool open: false
    default property alias trailing: trailingRow.data

    pressedScale: 1.0
    implicitHeight: header.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: title + "，" + count + " 项"
    Accessible.checkable: true
    Accessible.checked: open

    background: Rectangle {
        radius: 12
        color: root.hovered || root.pressed ? NeoColors.sunken : "transparent"

        Behavior on color {
            ColorAnimation {
                duration: (NeoMotion.reduced ? 0 : 150)
            }
        }
    }

    contentItem: RowLayout {
        spacing: 4

        NeoSectionHeader {
            id: header

            Layout.fillWidth: true
            title: root.title
            count: root.count
        }

        Row {
            id: trailingRow
        }

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.topMargin: 16
            radius: 16
            color: NeoColors.surface
            border.color: NeoColors.rule

            NeoIcon {
                anchors.centerIn: parent
                name: root.open ? "chevron_up" : "chevron_down"
                size: 20
            }
        }
    }
}
