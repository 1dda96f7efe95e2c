import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// The frame of a dialog route: a modal popup centred over a dimmed barrier; it fades in and grows from 96 %
// (250 ms, or a 150 ms fade under reduced motion) and plays the reverse when its route closes.
T.Popup {
    id: root

    required property NeoRoute route
    readonly property int duration: route.reduced ? NeoMotion.small : NeoMotion.medium

    anchors.centerIn: parent
    width: Math.min(route.content.implicitWidth, parent.width - 2 * margins)
    height: Math.min(route.content.implicitHeight, parent.height - 2 * margins)
    margins: 24
    padding: 0
    modal: true
    dim: true
    focus: true
    closePolicy: (route.barrierDismissible ? T.Popup.CloseOnPressOutside : T.Popup.NoAutoClose)
                 | (route.refusesPop ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape)

    T.Overlay.modal: NeoBarrier {
        duration: root.duration
        dismissible: root.route.barrierDismissible
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: root.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedDecelerate
        }

        NumberAnimation {
            property: "scale"
            from: root.route.reduced ? 1 : 0.96
            to: 1
            duration: root.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedDecelerate
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: root.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedAccelerate
        }

        NumberAnimation {
            property: "scale"
            from: 1
            to: root.route.reduced ? 1 : 0.96
            duration: root.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedAccelerate
        }
    }

    contentItem: FocusScope {
        id: holder

        focus: true
        Component.onCompleted: {
            root.route.content.parent = holder
            root.route.content.anchors.fill = holder
            root.route.content.focus = true
        }
    }

    // Escape or a tap on the barrier: closed without a value.
    onAboutToHide: route.close()
    onClosed: route.frameClosed()

    Connections {
        target: root.route

        function onClosingChanged() {
            if (root.route.closing)
                root.close()
        }
    }
}
