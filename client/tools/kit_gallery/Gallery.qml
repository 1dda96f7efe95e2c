import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The gallery's window: the chosen scene over the page colour, and the overlay host that dialogs, sheets,
// snacks and the points animation need.
ApplicationWindow {
    id: root

    required property string scene

    // Scene name → file and the mode it is shown in.
    readonly property var scenes: ({
        "overview": ["OverviewScene.qml", ""],
        "colors": ["ColorsScene.qml", ""],
        "buttons": ["ButtonsScene.qml", ""],
        "components": ["ComponentsScene.qml", ""],
        "controls": ["ControlsScene.qml", ""],
        "menu": ["ControlsScene.qml", "menu"],
        "empty": ["EmptyScene.qml", ""],
        "illustrations": ["IllustrationsScene.qml", ""],
        "icons": ["IconsScene.qml", ""],
        "confirm": ["ConfirmScene.qml", "plain"],
        "confirm-destructive": ["ConfirmScene.qml", "destructive"],
        "confirm-emphasize": ["ConfirmScene.qml", "emphasize"],
        "dialog": ["DialogScene.qml", ""],
        "loading": ["LoadingScene.qml", ""],
        "sheet": ["SheetScene.qml", ""],
        "snack-info": ["SnackScene.qml", "info"],
        "snack-error": ["SnackScene.qml", "error"],
        "snack-success": ["SnackScene.qml", "success"],
        "undo": ["SnackScene.qml", "undo"],
        "points": ["PointsScene.qml", ""],
        "markdown": ["MarkdownScene.qml", ""],
        "badge": ["BadgeScene.qml", ""],
        "flight": ["FlightScene.qml", ""]
    })
    readonly property var chosen: scenes[scene] ?? scenes["overview"]

    width: 1000
    height: 760
    visible: true
    title: "Tandrel kit gallery — " + scene

    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(root.chosen[0], {
            "mode": root.chosen[1]
        })
    }

    NeoOverlayHost {}
}
