import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The title of a section of a list, with an optional count and trailing items (default children).
Item {
    id: root

    property string title: ""
    // Shown in a pill after the title when zero or more.
    property int count: -1
    // The first section of a page leaves out the space above.
    property bool first: false
    default property alias trailing: trailingRow.data

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + row.anchors.topMargin + 8

    RowLayout {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: root.first ? 0 : 24
        spacing: 8

        Text {
            text: root.title
            color: NeoColors.ink
            font.pixelSize: 14
            font.weight: 800
            elide: Text.ElideRight
            Layout.fillWidth: !countPill.visible
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        NeoCountPill {
            id: countPill

            visible: root.count >= 0
            count: Math.max(0, root.count)
        }

        Item {
            Layout.fillWidth: countPill.visible
        }

        Row {
            id: trailingRow

            spacing: 8
        }
    }
}
