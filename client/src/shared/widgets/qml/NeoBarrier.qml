import QtQuick
import Tandrel.Widgets

// The dimmed barrier behind a dialog or sheet: ink at 54 %, fading with its route.
Rectangle {
    id: root

    property int duration: NeoMotion.medium
    property bool dismissible: true

    color: Qt.rgba(NeoColors.ink.r, NeoColors.ink.g, NeoColors.ink.b, 0.54)
    Accessible.role: Accessible.Button
    Accessible.name: dismissible ? "关闭" : ""
    Accessible.ignored: !dismissible

    Behavior on opacity {
        NumberAnimation {
            duration: root.duration
        }
    }
}
