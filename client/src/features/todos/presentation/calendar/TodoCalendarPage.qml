import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// The completion calendar: a week or month with a dot on every day something was finished, and below it the
// tasks finished on the selected day.
Page {
    id: root

    background: Rectangle {
        color: NeoColors.page
    }

    header: NeoAppBar {
        title: calendar.title

        NeoIconButton {
            iconName: "chevron_left"
            tooltip: "前一天"
            accessibleLabel: "前一天"
            onClicked: calendar._moveDay(-1)
        }

        NeoIconButton {
            iconName: "chevron_right"
            tooltip: "后一天"
            accessibleLabel: "后一天"
            onClicked: calendar._moveDay(1)
        }
    }

    TodoCalendarController {
        id: calendar
    }

    TodoMenu {
        id: menu

        records: calendar.dayTodos
        onCancelled: todoId => calendar.removeTodo(todoId)
    }

    NeoSpinner {
        anchors.centerIn: parent
        visible: calendar.loading
        size: 32
    }

    NeoEmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: !calendar.loading && calendar.failed
        iconName: "cloud_off"
        title: "没能加载完成记录"
        message: "请检查网络后重试"
        actionLabel: "重试"
        onActionTriggered: calendar.reload()
    }

    Flickable {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 640)
        visible: !calendar.loading && !calendar.failed
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column

            y: 16
            width: parent.width
            spacing: 12

            FormatSelector {
                Layout.leftMargin: 16
                monthFormat: calendar.monthFormat
                onChosen: month => calendar.monthFormat = month
            }

            CalendarGrid {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.preferredHeight: implicitHeight
                controller: calendar
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: NeoColors.rule
            }

            NeoEmptyState {
                Layout.fillWidth: true
                visible: calendar.dayTodos.count === 0
                compact: true
                iconName: "event_available"
                title: "这一天没有完成记录"
            }

            Repeater {
                model: calendar.dayTodos

                RowLayout {
                    id: line

                    required property int todoId
                    required property string title
                    required property string emoji
                    required property bool daily

                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16

                    TodoListItem {
                        Layout.fillWidth: true
                        todoId: line.todoId
                        title: line.title
                        emoji: line.emoji
                        daily: line.daily
                        done: true
                        dimmed: true
                        showMoreButton: true
                        onMenuRequested: (anchor, x, y) => menu.toggleFor(line.todoId, anchor, x, y)
                    }
                }
            }
        }
    }
}
