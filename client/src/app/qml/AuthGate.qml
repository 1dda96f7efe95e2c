import QtQuick
import QtQuick.Controls
import Tandrel.App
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
        // By address, so that only the screen shown is loaded at all.
        initialItem: Loader {
            focus: true
            source: gate.signedIn ? "qrc:/qt/qml/Tandrel/Home/presentation/HomePage.qml"
                                  : "qrc:/qt/qml/Tandrel/Auth/presentation/LoginPage.qml"
        }
    }

    ErrorSnack {
        id: snack
    }

    // Loaded by address so that the screenshot scenes and everything they show cost nothing at start-up.
    Loader {
        active: Qt.application.arguments.some(argument => argument.startsWith("scene="))
        source: "ShotDirector.qml"
        onLoaded: item.pages = stack
    }

    Connections {
        target: root.Window.window
        enabled: !root.firstFrameSeen

        // The session loads once the frame is out, as an event of its own rather than inside the window's
        // report of it.
        function onFrameSwapped() {
            root.firstFrameSeen = true
            Qt.callLater(gate.firstFrameShown)
        }
    }
}
