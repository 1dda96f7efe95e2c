import QtQuick
import Tandrel.Widgets

// The yes-or-no dialog of showNeoConfirm / NeoUi.confirm: cancel then confirm, closing with false or true.
NeoDialog {
    id: root

    required property string message
    required property string confirmLabel
    required property string cancelLabel
    required property int cancelVariant
    required property int confirmVariant
    // Keyboard focus starts on cancel (else on confirm).
    required property bool focusCancel

    Text {
        width: parent.width
        text: root.message
        color: NeoColors.secondaryText
        font.pixelSize: 15
        font.weight: 500
        wrapMode: Text.Wrap
    }

    actions: [
        NeoButton {
            objectName: "cancelButton"
            text: root.cancelLabel
            variant: root.cancelVariant
            size: NeoButtonSize.Medium
            focus: root.focusCancel
            onClicked: NeoUi.close(root, false)
        },
        NeoButton {
            objectName: "confirmButton"
            text: root.confirmLabel
            variant: root.confirmVariant
            size: NeoButtonSize.Medium
            focus: !root.focusCancel
            onClicked: NeoUi.close(root, true)
        }
    ]
}
