import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// A card of the "now" or "later" section: swiped sideways to complete, postpone or bring back; dragged by
// its handle to reorder while organising.
Item {
    id: root

    objectName: "todoRow"

    // The row's place in the list model, which a drop is reported with.
    property int listIndex: -1
    property int todoId: -1
    property string title: ""
    property string emoji: ""
    property bool pending: false
    property color taskColor: "transparent"
    property bool dimmed: false
    property bool daily: false
    property bool checked: false
    property TodoListController controller
    // 0: "now", 1: "later".
    property int section: 0
    property bool selectedRow: false

    signal openRequested(int todoId)
    signal focusRequested(int todoId)
    signal menuRequested(int todoId, Item anchor, real x, real y)

    readonly property bool organising: controller.organising
    readonly property real offset: card.x
    readonly property bool dragging: dragHandle.active
    property bool waiting: false
    // Set while the card is put back without animation.
    property bool resetting: false

    // The list reuses this row for another task: no swipe may be left over from the previous one.
    function recycle() {
        resetting = true;
        waiting = false;
        card.x = 0;
        resetting = false;
    }

    implicitHeight: card.implicitHeight

    // What the swipe uncovers behind the card.
    Rectangle {
        anchors.fill: parent
        radius: 14
        visible: root.offset !== 0
        color: root.offset > 0 ? "#7BD389" : "#2563EB"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            layoutDirection: root.offset > 0 ? Qt.LeftToRight : Qt.RightToLeft
            spacing: 8

            NeoIcon {
                name: root.offset > 0 ? "check" : root.section === 0 ? "schedule" : "undo"
                color: NeoColors.onColor(parent.parent.color)
            }

            Text {
                Layout.fillWidth: true
                horizontalAlignment: root.offset > 0 ? Text.AlignLeft : Text.AlignRight
                text: root.offset > 0 ? "完成" : root.section === 0 ? "推迟到以后" : "移回现在做"
                color: NeoColors.onColor(parent.parent.color)
                font.pixelSize: 15
                font.weight: 700
            }
        }
    }

    NeoSurface {
        id: card

        width: root.width
        implicitHeight: content.implicitHeight + 8
        height: implicitHeight
        padding: 0
        radius: 14
        fill: root.organising && root.checked ? "#DCEBFF" : NeoColors.surface
        clip: true

        Behavior on x {
            enabled: !swipe.active && !root.resetting
            NumberAnimation {
                duration: (NeoMotion.reduced ? 0 : 200)
                easing.type: Easing.OutCubic
            }
        }

        Rectangle {
            width: 6
            height: parent.height
            color: root.taskColor
        }

        RowLayout {
            id: content

            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            anchors.leftMargin: 14
            anchors.rightMargin: 6
            spacing: 4

            TodoListItem {
                Layout.fillWidth: true
                todoId: root.todoId
                title: root.title
                emoji: root.emoji
                pending: root.pending
                dimmed: root.dimmed
                daily: root.daily
                organising: root.organising
                checked: root.checked
                selected: root.selectedRow
                onToggleCheck: root.controller.toggleChecked(root.todoId)
                onOpenRequested: root.openRequested(root.todoId)
                onFocusRequested: root.focusRequested(root.todoId)
                onMenuRequested: (anchor, x, y) => root.menuRequested(root.todoId, anchor, x, y)
            }

            NeoIcon {
                id: handle

                objectName: "dragHandle"
                visible: root.organising
                name: "tune"
                Accessible.role: Accessible.Button
                Accessible.name: "拖动排序"

                DragHandler {
                    id: dragHandle

                    target: null
                    xAxis.enabled: false
                    onActiveChanged: {
                        if (active)
                            return;
                        const rows = Math.round(translation.y / Math.max(1, root.height + 8));
                        root.controller.dropRow(root.listIndex, rows);
                    }
                }
            }
        }

        transform: Translate {
            y: dragHandle.active ? dragHandle.translation.y : 0
        }
    }

    DragHandler {
        id: swipe

        target: card
        enabled: !root.organising && !root.waiting
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return;
            if (Math.abs(card.x) < root.width / 2) {
                card.x = 0;
                return;
            }
            root.waiting = true;
            root.controller.swipe(root.todoId, card.x > 0);
        }
    }

    Connections {
        target: root.controller

        function onSwipeDecided(todoId, accepted) {
            if (todoId !== root.todoId)
                return;
            root.waiting = false;
            card.x = accepted ? (card.x > 0 ? root.width : -root.width) : 0;
        }
    }
}
