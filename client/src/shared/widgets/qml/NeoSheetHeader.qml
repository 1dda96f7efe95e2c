import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The title row of a sheet: the title, then a close button that dismisses the sheet.
RowLayout {
    id: root

    property string title: ""
    property bool showClose: true

    spacing: 8

    Text {
        Layout.fillWidth: true
        text: root.title
        color: NeoColors.ink
        font.pixelSize: 20
        font.weight: 800
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    NeoIconButton {
        visible: root.showClose
        iconName: "close"
        tooltip: "关闭"
        onClicked: NeoUi.dismiss(root)
    }
}
