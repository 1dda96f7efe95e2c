import QtQuick
import QtQuick.Controls
import Tandrel.App
import Tandrel.Auth
import Tandrel.Home
import Tandrel.Widgets

// Shows the sign-in screen while signed out and the home screen while signed in; every pushed screen sits
// on the stack above it and is unwound after a sign-out.
Item {
    id: root

    property bool firstFrameSeen: false
    // The window's overlay host: its dialogs and sheets are unwound with the pushed screens.
    property NeoHost overlay: null

    AuthGateController {
        id: gate

        onErrorMessage: (title, message) => snack.show(title, message)
        onUnwindRequested: Qt.callLater(() => {
            if (root.overlay)
                root.overlay.dismissAll()
            stack.pop(null)
        })
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Loader {
            focus: true
            sourceComponent: gate.signedIn ? homePage : loginPage
        }
    }

    Component {
        id: loginPage

        LoginPage {}
    }

    Component {
        id: homePage

        HomePage {}
    }

    ErrorSnack {
        id: snack
    }

    Loader {
        active: Qt.application.arguments.some(argument => argument.startsWith("scene="))
        sourceComponent: ShotDirector {
            pages: stack
        }
    }

    Connections {
        target: root.Window.window
        enabled: !root.firstFrameSeen

        function onFrameSwapped() {
            root.firstFrameSeen = true
            gate.firstFrameShown()
        }
    }
}
