import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// Page transitions: the entering page zooms in from 85 % while fading in over the leaving one, which grows
// to 105 % (300 ms); under reduced motion a plain 150 ms fade.
T.StackView {
    id: control

    readonly property int duration: NeoMotion.reduced ? NeoMotion.small : 300
    readonly property real enterFrom: NeoMotion.reduced ? 1.0 : 0.85
    readonly property real leaveTo: NeoMotion.reduced ? 1.0 : 1.05

    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: control.duration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: control.enterFrom; to: 1; duration: control.duration; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        NumberAnimation { property: "scale"; from: 1; to: control.leaveTo; duration: control.duration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: control.duration; easing.type: Easing.InCubic }
    }
    popEnter: Transition {
        NumberAnimation { property: "scale"; from: control.leaveTo; to: 1; duration: control.duration; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: control.duration; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: control.duration; easing.type: Easing.InCubic }
        NumberAnimation { property: "scale"; from: 1; to: control.enterFrom; duration: control.duration; easing.type: Easing.InCubic }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit
}
