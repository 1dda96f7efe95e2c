import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// Shows the snack queue's current message as a white card floating 16 above the window's bottom edge; it slides
// in and out, can be swiped away sideways, and carries the "撤销" action when it has one.
Item {
    id: root

    required property NeoSnackQueue queue
    // What the card shows; kept while it slides out after its snack has closed.
    property string title: ""
    property string message: ""
    property int tone: NeoSnackTone.Info
    property bool hasAction: false
    property string actionText: ""
    readonly property bool showing: queue.current !== null

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: card.height + 16

    Connections {
        target: root.queue

        function onCurrentChanged() {
            const snack = root.queue.current
            if (!snack)
                return
            root.title = snack.title
            root.message = snack.message
            root.tone = snack.tone
            root.hasAction = snack.hasAction
            root.actionText = snack.actionText
            card.x = (root.width - card.width) / 2
            NeoUi.announce(root, [snack.title, snack.message].filter(part => part.length > 0).join("，"))
        }
    }

    Rectangle {
        id: card

        x: (root.width - width) / 2
        y: root.showing ? 0 : root.height + 8
        width: Math.min(560, root.width - 32)
        height: content.implicitHeight + 28
        radius: 12
        color: NeoColors.surface
        border.width: 2
        border.color: NeoColors.ink
        opacity: root.showing ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.title + " " + root.message

        Behavior on y {
            enabled: !NeoMotion.reduced

            NumberAnimation {
                duration: NeoMotion.medium
                easing.type: Easing.Bezier
                easing.bezierCurve: root.showing ? NeoMotion.emphasizedDecelerate : NeoMotion.emphasizedAccelerate
            }
        }

        Behavior on opacity {
            enabled: !NeoMotion.reduced

            NumberAnimation {
                duration: NeoMotion.medium
            }
        }

        RowLayout {
            id: content

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: root.hasAction ? 8 : 16
            spacing: 8

            NeoSnackContent {
                Layout.fillWidth: true
                title: root.title
                message: root.message
                tone: root.tone
            }

            NeoTextAction {
                objectName: "snackAction"
                visible: root.hasAction
                text: root.actionText
                onClicked: {
                    if (root.queue.current)
                        root.queue.current.close(NeoSnackClose.Action)
                }
            }
        }

        DragHandler {
            id: swipe

            yAxis.enabled: false
            xAxis.minimum: -root.width
            xAxis.maximum: root.width
            onActiveChanged: {
                if (active)
                    return
                const centre = (root.width - card.width) / 2
                if (Math.abs(card.x - centre) > card.width / 3 && root.queue.current)
                    root.queue.current.close(NeoSnackClose.Swipe)
                else
                    card.x = centre
            }
        }
    }
}
