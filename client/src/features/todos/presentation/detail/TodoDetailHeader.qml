import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// The top of the detail: colour dot, name, edit button, notes, step progress and the organise actions.
ColumnLayout {
    id: root

    required property TodoDetailController controller
    property bool embedded: true
    property real notesMaxHeight: 160

    signal editRequested

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            width: 12
            height: 12
            radius: 6
            color: root.controller.color
            border.width: 1
            border.color: NeoColors.ink
        }

        Text {
            Layout.fillWidth: true
            text: root.controller.name
            wrapMode: Text.Wrap
            color: NeoColors.ink
            font.pixelSize: 22
            font.weight: 800
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        NeoIconButton {
            visible: root.embedded
            iconName: "edit"
            tooltip: "编辑任务"
            onClicked: root.editRequested()
        }
    }

    ScrollView {
        visible: root.controller.notes.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(notesText.implicitHeight, root.notesMaxHeight)
        contentWidth: availableWidth
        ScrollBar.vertical.policy: notesText.implicitHeight > root.notesMaxHeight ? ScrollBar.AlwaysOn
                                                                                 : ScrollBar.AlwaysOff

        Text {
            id: notesText

            width: parent.width
            text: root.controller.notes
            wrapMode: Text.Wrap
            color: NeoColors.secondaryText
            font.pixelSize: 14
        }
    }

    RowLayout {
        visible: root.controller.totalSteps > 0
        Layout.fillWidth: true
        spacing: 10

        NeoProgressBar {
            Layout.fillWidth: true
            value: root.controller.progress
            fill: root.controller.color
            valueText: root.controller.doneSteps + "/" + root.controller.totalSteps
        }

        Text {
            text: root.controller.doneSteps + "/" + root.controller.totalSteps
            color: NeoColors.ink
            font: NeoText.number(15)
            Accessible.ignored: true
        }

        NeoTextAction {
            visible: root.controller.selecting && root.controller.selectedCount > 0
            color: NeoColors.danger
            text: "删除 " + root.controller.selectedCount
            onClicked: root.controller.deleteSelected()
        }

        NeoTextAction {
            visible: root.controller.canOrganise
            text: root.controller.organising ? "完成" : "整理"
            onClicked: root.controller.toggleOrganising()
        }
    }
}
