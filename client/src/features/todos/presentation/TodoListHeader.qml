import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// What the list shows above its rows: quick add, offline banner, the "now" header with the organise
// actions, the swipe hint, and the skeleton or the empty state when there are no rows to show.
ColumnLayout {
    id: root

    required property TodoListController controller

    signal addRequested

    spacing: 12

    Item {
        Layout.preferredHeight: 4
    }

    QuickAdd {
        objectName: "quickAdd"
        Layout.fillWidth: true
        controller: root.controller
    }

    OfflineBanner {
        objectName: "offlineBanner"
        Layout.fillWidth: true
        visible: root.controller.offline
        onRetry: root.controller.retry()
    }

    NeoSectionHeader {
        objectName: "nowHeader"
        Layout.fillWidth: true
        first: true
        title: "现在做"
        count: root.controller.nowModel.count

        NeoTextAction {
            objectName: "deleteCheckedAction"
            visible: root.controller.canOrganise && root.controller.organising && root.controller.checkedCount > 0
            color: NeoColors.danger
            text: "删除 " + root.controller.checkedCount
            onClicked: root.controller.deleteChecked()
        }

        NeoTextAction {
            objectName: "organiseAction"
            visible: root.controller.canOrganise
            text: root.controller.organising ? "完成" : "整理"
            onClicked: root.controller.toggleOrganising()
        }
    }

    SwipeHint {
        Layout.fillWidth: true
        wanted: root.controller.nowModel.count > 0
    }

    NeoSkeletonList {
        Layout.fillWidth: true
        visible: root.controller.showSkeleton
    }

    NeoEmptyState {
        objectName: "emptyState"
        Layout.fillWidth: true
        visible: root.controller.showEmpty
        iconName: "inbox"
        illustration: "assets/illustrations/empty_todo.png"
        title: "现在没有要做的事"
        message: "在上面写下一件事，回车就添加"
        actionLabel: "添加任务"
        onActionTriggered: root.addRequested()
    }

    Item {
        Layout.preferredHeight: 0
    }
}
