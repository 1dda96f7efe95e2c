import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Widgets

// One task line: emoji (or its placeholder, or a check mark while organising), the title, the daily mark,
// the focus button and the optional more button. Used by the task list and the completion calendar.
NeoPressable {
    id: root

    property int todoId: -1
    property string title: ""
    property string emoji: ""
    property bool pending: false
    property bool done: false
    property bool dimmed: false
    property bool daily: false
    property bool showMoreButton: false
    property bool organising: false

    signal toggleCheck
    // Open the task: a page, or the detail pane in split mode.
    signal openRequested
    signal focusRequested
    // The task menu, at the more button or at a point of the line.
    signal menuRequested(Item anchor, real x, real y)

    pressedScale: done ? 1.0 : 0.99
    implicitHeight: done ? 52 : 64
    topPadding: 0
    bottomPadding: 0
    leftPadding: 6
    rightPadding: 0
    hoverEnabled: !done
    accessibleLabel: title
    Accessible.checkable: organising
    Accessible.checked: checked
    onClicked: {
        if (organising)
            toggleCheck();
        else if (!done && todoId >= 0)
            openRequested();
    }
    onPressAndHold: {
        if (!organising)
            root.menuRequested(root, 0, root.height);
    }
    Keys.onPressed: event => {
        const menuKey = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier));
        if (!menuKey || organising)
            return;
        event.accepted = true;
        if (showMoreButton)
            root.menuRequested(moreButton, 0, moreButton.height);
        else
            root.menuRequested(root, 0, root.height);
    }

    background: Rectangle {
        radius: 10
        color: root.selected ? "#FFF6CC" : root.hovered ? NeoColors.sunken : "transparent"
    }

    // Above the pressable's own catcher of the other buttons, which would swallow the right click first.
    Item {
        anchors.fill: parent
        z: 21

        TapHandler {
            acceptedButtons: Qt.RightButton
            enabled: !root.organising
            onTapped: eventPoint => root.menuRequested(root, eventPoint.position.x, eventPoint.position.y)
        }
    }

    contentItem: RowLayout {
        spacing: 10

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            visible: (root.organising && !root.done) || root.emoji.length > 0 || root.pending

            NeoIcon {
                anchors.centerIn: parent
                visible: root.organising && !root.done
                name: root.checked ? "check_circle_filled" : "circle"
                color: root.checked ? NeoColors.primary : NeoColors.mutedText
                Accessible.ignored: true
            }

            Text {
                id: emojiText

                anchors.centerIn: parent
                visible: !root.organising && root.emoji.length > 0
                text: root.emoji
                font.pixelSize: root.done ? 18 : 24
                scale: visible ? 1 : 0

                Behavior on scale {
                    NumberAnimation {
                        duration: (NeoMotion.reduced ? 0 : 250)
                        easing.type: Easing.OutBack
                    }
                }
            }

            EmojiPlaceholder {
                anchors.centerIn: parent
                visible: !root.organising && root.emoji.length === 0 && root.pending
            }
        }

        Text {
            Layout.fillWidth: true
            text: root.organising && root.emoji.length > 0 ? root.emoji + " " + root.title : root.title
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font.pixelSize: root.done ? 14 : 16
            font.strikeout: root.done
            font.weight: root.done ? 400 : 600
            color: root.dimmed ? NeoColors.mutedText : NeoColors.ink
        }

        NeoIcon {
            visible: root.daily
            name: "repeat"
            size: 16
            color: NeoColors.secondaryText
            Accessible.name: "每日任务"
            ToolTip.text: "每日任务"
            ToolTip.visible: dailyHover.hovered
            ToolTip.delay: 500

            HoverHandler {
                id: dailyHover
            }

        }

        FocusButton {
            visible: !root.done && !root.organising
            taskTitle: root.title
            onClicked: root.focusRequested()
        }

        NeoIconButton {
            id: moreButton

            visible: root.showMoreButton
            iconName: "more_vert"
            tooltip: "更多操作"
            accessibleLabel: "更多操作：" + root.title
            onClicked: root.menuRequested(moreButton, 0, moreButton.height)
        }
    }
}
