import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// The frame of a bottom-sheet route: page-coloured, 20 corners on top, a drag handle, at most 560 wide; it slides
// up from the bottom edge (a short fade under reduced motion), lifted by the on-screen keyboard. Dragging the
// handle down far enough dismisses it.
T.Popup {
    id: root

    required property NeoRoute route
    readonly property int duration: route.reduced ? NeoMotion.small : NeoMotion.medium
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property real dragOffset: 0

    x: (parent.width - width) / 2
    y: parent.height - height - keyboardHeight + dragOffset
    width: Math.min(560, parent.width)
    height: Math.min(handleArea.height + route.content.implicitHeight, parent.height * 0.9)
    padding: 0
    topPadding: handleArea.height
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape

    T.Overlay.modal: NeoBarrier {
        duration: root.duration
    }

    enter: Transition {
        NumberAnimation {
            property: root.route.reduced ? "opacity" : "dragOffset"
            from: root.route.reduced ? 0 : root.height
            to: 0
            duration: root.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedDecelerate
        }
    }

    exit: Transition {
        NumberAnimation {
            property: root.route.reduced ? "opacity" : "dragOffset"
            to: root.route.reduced ? 0 : root.height
            duration: root.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedAccelerate
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -radius
            radius: 20
            color: NeoColors.page
            border.width: 2
            border.color: NeoColors.ink
        }

        Item {
            id: handleArea

            width: parent.width
            height: 20

            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 4
                radius: 2
                color: NeoColors.rule
            }

            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onTranslationChanged: root.dragOffset = Math.max(0, translation.y)
                onActiveChanged: {
                    if (active)
                        return
                    if (root.dragOffset > root.height / 3)
                        root.route.close()
                    else
                        root.dragOffset = 0
                }
            }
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
