import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// One top-level step as a card: a tick (or, while selecting, a selection mark), its text, and while selecting
// a handle to drag it to another place.
Item {
    id: root

    required property TodoDetailController controller
    required property int index
    required property string content
    required property bool isComplete
    required property bool selected
    property bool selecting: false

    readonly property bool marked: selecting ? selected : isComplete

    implicitWidth: 320
    implicitHeight: Math.max(52, label.implicitHeight + 24)
    z: dragHandle.active ? 2 : 0

    Rectangle {
        id: card

        width: root.width
        height: root.height
        radius: 12
        color: root.selecting && root.selected ? "#DCEBFF" : root.isComplete ? "#FFF8E7" : NeoColors.surface
        border.width: 2
        border.color: root.selecting && root.selected ? NeoColors.primary
                                                     : root.isComplete ? "#E8DFC8" : NeoColors.ink

        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: root.marked
        Accessible.name: root.content
        Accessible.description: root.selecting ? "选择" : "切换完成"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 4

            NeoIconButton {
                iconName: root.marked ? "check_circle_filled" : "circle"
                iconColor: !root.marked ? NeoColors.mutedText
                                        : root.selecting ? NeoColors.primary : NeoColors.success
                tooltip: root.selecting ? (root.selected ? "取消选择" : "选择")
                                        : (root.isComplete ? "标为未完成" : "标为完成")
                onClicked: root.selecting ? root.controller.toggleSelected(root.index)
                                          : root.controller.toggleStep(root.index)
            }

            Text {
                id: label

                Layout.fillWidth: true
                text: root.content
                wrapMode: Text.Wrap
                color: root.isComplete ? NeoColors.mutedText : NeoColors.ink
                font.pixelSize: 15
                font.weight: root.isComplete ? 400 : 700
                font.strikeout: root.isComplete

                TapHandler {
                    enabled: root.selecting
                    onTapped: root.controller.toggleSelected(root.index)
                }
            }

            // The drag handle: three short bars.
            Item {
                visible: root.selecting
                Layout.preferredWidth: 32
                Layout.fillHeight: true
                Accessible.role: Accessible.Button
                Accessible.name: "拖动排序"

                Column {
                    anchors.centerIn: parent
                    spacing: 4

                    Repeater {
                        model: 3

                        Rectangle {
                            width: 18
                            height: 3
                            radius: 1.5
                            color: NeoColors.secondaryText
                        }
                    }
                }

                DragHandler {
                    id: dragHandle

                    target: null
                    xAxis.enabled: false
                    onActiveChanged: {
                        if (active)
                            return;
                        const rows = Math.round(translation.y / Math.max(1, root.height + 8));
                        root.controller.moveStep(root.index, root.index + rows);
                    }
                }
            }
        }

        transform: Translate {
            y: dragHandle.active ? dragHandle.translation.y : 0
        }
    }
}
