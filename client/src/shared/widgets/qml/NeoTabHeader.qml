import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The 56-high header of a tab: a large title and trailing actions (default children).
Item {
    id: root

    property string title: ""
    default property alias actions: actionRow.data

    implicitHeight: 56
    implicitWidth: titleText.implicitWidth + actionRow.implicitWidth + 40

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 12
        spacing: 8

        Text {
            id: titleText

            Layout.fillWidth: true
            text: root.title
            color: NeoColors.ink
            font.pixelSize: 20
            font.weight: 800
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            id: actionRow

            spacing: 4
        }
    }
}
