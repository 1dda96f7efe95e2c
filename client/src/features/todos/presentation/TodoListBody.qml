import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// The scrolling list of the tab: quick add, offline banner, "now", "later" and the completed tasks.
Flickable {
    id: root

    required property TodoListController controller
    // In split mode rows are selected instead of opened.
    property bool selecting: false

    signal openRequested(int todoId)
    signal focusRequested(int todoId)
    signal menuRequested(int todoId, Item anchor, real x, real y)
    signal addRequested
    signal calendarRequested

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    onDragEnded: {
        if (contentY < -72)
            controller.refresh();
    }

    component SectionList: Column {
        id: list

        required property int section
        required property TodoListController controller
        required property bool selecting
        property alias model: rows.model

        signal rowOpened(int todoId)
        signal rowFocused(int todoId)
        signal rowMenu(int todoId, Item anchor, real x, real y)

        Layout.fillWidth: true
        spacing: 8

        Repeater {
            id: rows

            TodoRow {
                width: list.width
                controller: list.controller
                section: list.section
                selectedRow: list.selecting && todoId === list.controller.selectedId
                onOpenRequested: todoId => list.selecting ? list.controller.select(todoId) : list.rowOpened(todoId)
                onFocusRequested: todoId => list.rowFocused(todoId)
                onMenuRequested: (todoId, anchor, x, y) => list.rowMenu(todoId, anchor, x, y)
            }
        }

        add: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: (NeoMotion.reduced ? 0 : 200)
            }
        }
        move: Transition {
            NumberAnimation {
                property: "y"
                duration: (NeoMotion.reduced ? 0 : 200)
                easing.type: Easing.OutCubic
            }
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        QuickAdd {
            Layout.fillWidth: true
            controller: root.controller
        }

        OfflineBanner {
            Layout.fillWidth: true
            visible: root.controller.offline
            onRetry: root.controller.retry()
        }

        NeoSectionHeader {
            Layout.fillWidth: true
            first: true
            title: "现在做"
            count: root.controller.nowModel.count

            NeoTextAction {
                visible: root.controller.canOrganise && root.controller.organising
                         && root.controller.checkedCount > 0
                color: NeoColors.danger
                text: "删除 " + root.controller.checkedCount
                onClicked: root.controller.deleteChecked()
            }

            NeoTextAction {
                visible: root.controller.canOrganise
                text: root.controller.organising ? "完成" : "整理"
                onClicked: root.controller.toggleOrganising()
            }
        }

        SwipeHint {
            Layout.fillWidth: true
            visible: root.controller.nowModel.count > 0
        }

        NeoSkeletonList {
            Layout.fillWidth: true
            visible: root.controller.showSkeleton
        }

        SectionList {
            visible: !root.controller.showSkeleton && root.controller.nowModel.count > 0
            section: 0
            controller: root.controller
            selecting: root.selecting
            onRowOpened: todoId => root.openRequested(todoId)
            onRowFocused: todoId => root.focusRequested(todoId)
            onRowMenu: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
            model: root.controller.nowModel
        }

        NeoEmptyState {
            Layout.fillWidth: true
            visible: root.controller.showEmpty
            iconName: "inbox"
            illustration: "assets/illustrations/empty_todo.png"
            title: "现在没有要做的事"
            message: "在上面写下一件事，回车就添加"
            actionLabel: "添加任务"
            onActionTriggered: root.addRequested()
        }

        CollapsibleHeader {
            Layout.fillWidth: true
            visible: root.controller.laterModel.count > 0
            title: "以后做"
            count: root.controller.laterModel.count
            open: root.controller.laterOpen
            enabled: root.controller.laterToggleable
            onClicked: root.controller.toggleLaterExpanded()
        }

        SectionList {
            visible: root.controller.laterOpen && root.controller.laterModel.count > 0
            section: 1
            controller: root.controller
            selecting: root.selecting
            onRowOpened: todoId => root.openRequested(todoId)
            onRowFocused: todoId => root.focusRequested(todoId)
            onRowMenu: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
            model: root.controller.laterModel
        }

        CollapsibleHeader {
            Layout.fillWidth: true
            visible: root.controller.doneModel.count > 0
            title: "已完成"
            count: root.controller.doneModel.count
            open: root.controller.doneExpanded
            onClicked: root.controller.toggleDoneExpanded()

            NeoTextAction {
                visible: root.controller.doneExpanded
                text: "全部记录 ›"
                onClicked: root.calendarRequested()
            }
        }

        Repeater {
            model: root.controller.doneExpanded ? root.controller.doneModel : null

            CompletedRow {
                Layout.fillWidth: true
                onMenuRequested: (todoId, anchor, x, y) => root.menuRequested(todoId, anchor, x, y)
            }
        }
    }
}
