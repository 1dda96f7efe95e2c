import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// The base of every custom control: reacts to the primary pointer button, Enter and Space; shrinks slightly
// while pressed (held at least 80 ms so that a quick tap shows it); shows the click cursor and, with keyboard
// focus, the focus ring. A disabled pressable (enabled: false) does nothing.
T.AbstractButton {
    id: root

    // Scale while pressed.
    property real pressedScale: 0.97
    // Whether the focus ring is drawn around `focusTarget`.
    property bool focusRingEnabled: true
    // The item the focus ring surrounds.
    property Item focusTarget: root
    // Corner radius of that item.
    property real focusRadius: 12
    // What assistive technology reads.
    property string accessibleLabel: text
    // Announced as selected.
    property bool selected: false
    // False: takes no presses, yet keeps its enabled look (a button that is loading).
    property bool interactive: true
    // Whether the pressed look is to be drawn.
    readonly property bool shownPressed: feedback.shown && enabled && interactive

    focusPolicy: Qt.StrongFocus
    hoverEnabled: enabled
    scale: shownPressed && !NeoMotion.reduced ? pressedScale : 1.0

    Behavior on scale {
        enabled: !NeoMotion.reduced

        NumberAnimation {
            duration: NeoMotion.press
            easing.type: Easing.OutQuad
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.selected: selected
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.onPressAction: root.activate()

    // Enter activates at once; Space is the button's own (press, then activate on release).
    Keys.onReturnPressed: root.activate()
    Keys.onEnterPressed: root.activate()
    Keys.onSpacePressed: event => event.accepted = !root.interactive

    // What a tap does: toggles a checkable control, then reports the click.
    function activate() {
        if (!root.enabled || !root.interactive)
            return
        if (root.checkable)
            root.toggle()
        root.clicked()
    }

    NeoPressFeedback {
        id: feedback

        down: root.down
    }

    // Swallows every pointer button but the primary one, and the primary one too (with hover) while the pressable
    // takes no presses.
    MouseArea {
        anchors.fill: parent
        z: 20
        acceptedButtons: root.interactive ? Qt.AllButtons & ~Qt.LeftButton : Qt.AllButtons
        hoverEnabled: !root.interactive
    }

    HoverHandler {
        enabled: root.enabled && root.interactive
        cursorShape: Qt.PointingHandCursor
    }

    NeoFocusRing {
        target: root.focusTarget
        targetRadius: root.focusRadius
        shown: root.focusRingEnabled && root.visualFocus
        z: 10
    }
}
