import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel.Widgets

// An outlined text field with a label above it, an optional leading icon and an error line below it.
ColumnLayout {
    id: root

    property string label: ""
    property string placeholder: ""
    property string iconName: ""
    // Shown under the field in red; empty for none.
    property string errorText: ""
    property alias text: field.text
    property alias echoMode: field.echoMode
    property alias field: field
    property alias trailing: trailingHolder.data

    signal accepted

    spacing: 6

    Text {
        visible: root.label.length > 0
        text: root.label
        color: NeoColors.secondaryText
        font.pixelSize: 13
        font.weight: 700
    }

    T.TextField {
        id: field

        Layout.fillWidth: true
        implicitHeight: 48
        leftPadding: root.iconName.length > 0 ? 44 : 14
        rightPadding: 14 + trailingHolder.childrenRect.width
        verticalAlignment: TextInput.AlignVCenter
        color: NeoColors.ink
        selectionColor: Qt.rgba(NeoColors.primary.r, NeoColors.primary.g, NeoColors.primary.b, 0.3)
        selectedTextColor: NeoColors.ink
        placeholderText: root.placeholder
        placeholderTextColor: NeoColors.mutedText
        font.pixelSize: 15
        Accessible.name: root.label
        Accessible.description: root.errorText
        onAccepted: root.accepted()

        background: NeoFieldFrame {
            focused: field.activeFocus
            error: root.errorText.length > 0
            enabled: field.enabled
        }

        NeoIcon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: root.iconName.length > 0
            name: root.iconName
            size: 20
            color: field.activeFocus ? NeoColors.primary : NeoColors.secondaryText
        }

        Item {
            id: trailingHolder

            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        Text {
            x: field.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text.length === 0 && !field.preeditText
            text: field.placeholderText
            color: field.placeholderTextColor
            font: field.font
        }
    }

    Text {
        Layout.fillWidth: true
        visible: root.errorText.length > 0
        text: root.errorText
        color: NeoColors.errorText
        font.pixelSize: 12
        font.weight: 600
        wrapMode: Text.Wrap
    }
}
