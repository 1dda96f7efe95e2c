import QtQuick
import Tandrel.Widgets

// Under the card: a line of secondary text and a text button beside it.
Row {
    id: root

    property string text: ""
    property string actionLabel: ""

    signal triggered

    spacing: 2

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        color: NeoColors.secondaryText
        font.pixelSize: 14
    }

    NeoTextAction {
        anchors.verticalCenter: parent.verticalCenter
        text: root.actionLabel
        onClicked: root.triggered()
    }
}
