import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// What an empty list or screen shows: an illustration (or an icon in a sunken box), a title, an optional message,
// an optional secondary button and an optional blue text action; it enters with NeoEntrance.
NeoEntrance {
    id: root

    property string iconName: "inbox"
    // An asset path such as "assets/illustrations/empty_todo.png"; empty for the icon box.
    property string illustration: ""
    property bool compact: false
    property string title: ""
    property string message: ""
    property string actionLabel: ""
    property string linkLabel: ""

    signal actionTriggered
    signal linkTriggered

    ColumnLayout {
        width: root.width
        spacing: 8

        NeoIllustration {
            Layout.alignment: Qt.AlignHCenter
            visible: root.illustration.length > 0
            asset: root.illustration
            pictureHeight: root.compact ? 112 : 148
        }

        NeoIconBox {
            Layout.alignment: Qt.AlignHCenter
            visible: root.illustration.length === 0
            iconName: root.iconName
            size: 48
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: NeoColors.ink
            font.pixelSize: 17
            font.weight: 800
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            Layout.fillWidth: true
            visible: root.message.length > 0
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: NeoColors.secondaryText
            font.pixelSize: 12
            font.weight: 500
        }

        NeoButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: root.actionLabel.length > 0
            text: root.actionLabel
            variant: NeoButtonVariant.Secondary
            onClicked: root.actionTriggered()
        }

        NeoTextAction {
            Layout.alignment: Qt.AlignHCenter
            visible: root.linkLabel.length > 0
            text: root.linkLabel
            onClicked: root.linkTriggered()
        }
    }
}
