import QtQuick
import QtQuick.Controls
import Tandrel.App
import Tandrel.Widgets

ApplicationWindow {
    id: root

    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "Tandrel"
    color: "#FAF5EA"
    font.family: AppState.fontFamily.length > 0 ? AppState.fontFamily : Qt.application.font.family

    // Every animation below asks the kit whether motion is reduced; the setting (or the system) decides.
    Binding {
        target: NeoMotion
        property: "reduced"
        value: AppState.reduceMotion
    }

    AuthGate {
        anchors.fill: parent
        overlay: overlay
    }

    // Dialogs, sheets, snack messages and the points animation of the window are drawn above everything.
    NeoOverlayHost {
        id: overlay
    }
}
