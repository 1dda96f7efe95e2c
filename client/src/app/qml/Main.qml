import QtQuick
import QtQuick.Controls
import Tandrel.App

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

    AuthGate {
        anchors.fill: parent
    }
}
