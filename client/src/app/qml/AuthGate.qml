import QtQuick
import QtQuick.Controls
import Tandrel.App
import Tandrel.Auth
import Tandrel.Home

// Shows the sign-in screen while signed out and the home screen while signed in; every pushed screen sits
// on the stack above it and is unwound after a sign-out.
Item {
    id: root

    property bool firstFrameSeen: false

    AuthGateController {
        id: gate

        onErrorMessage: (title, message) => snack.show(title, message)
        onUnwindRequested: Qt.callLater(() => stack.pop(null))
    }

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: Loader {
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

    Connections {
        target: root.Window.window
        enabled: !root.firstFrameSeen

        function onFrameSwapped() {
            root.firstFrameSeen = true
            gate.firstFrameShown()
        }
    }
}
