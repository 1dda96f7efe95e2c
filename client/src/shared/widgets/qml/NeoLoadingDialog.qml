import QtQuick
import Tandrel.Widgets

// The dialog of a loading wait: the message as its title and a spinner; with a cancel label, a way out appears
// after the wait's cancel delay.
NeoDialog {
    id: root

    required property NeoLoadingWait wait

    title: wait ? wait.message : ""
    Component.onCompleted: wait.dialogShown()
    Component.onDestruction: {
        if (wait)
            wait.dialogHidden()
    }

    Item {
        width: parent.width
        height: 56

        NeoSpinner {
            anchors.centerIn: parent
            size: 40
            lineWidth: 4
        }
    }

    actions: [
        NeoButton {
            objectName: "cancelButton"
            visible: root.wait ? root.wait.cancelShown : false
            text: root.wait ? root.wait.cancelLabel : ""
            variant: NeoButtonVariant.Secondary
            size: NeoButtonSize.Medium
            onVisibleChanged: {
                if (visible)
                    forceActiveFocus()
            }
            onClicked: root.wait.cancel()
        }
    ]
}
