import QtQuick
import QtQuick.Layouts
import Tandrel.Todos
import Tandrel.Widgets

// A week or a month of days, Monday first. A sideways swipe pages by a week or a month, an up or down swipe
// switches between week and month.
Item {
    id: root

    required property TodoCalendarController controller
    // The user's text scale; rows and weekday labels grow with it.
    property real textScale: 1.0

    readonly property real rowHeight: controller.rowHeight(textScale)
    readonly property real labelHeight: controller.weekdayLabelHeight(textScale)
    readonly property int rows: Math.ceil(dayRepeater.count / 7)
    readonly property var weekdays: ["一", "二", "三", "四", "五", "六", "日"]

    implicitHeight: labelHeight + pageHolder.height
    clip: true

    function _page(direction) {
        if (NeoMotion.reduced) {
            controller.page(direction)
            return
        }
        pageAnimation.direction = direction
        pageAnimation.restart()
    }

    Row {
        id: labels

        width: parent.width
        height: root.labelHeight

        Repeater {
            model: root.weekdays

            Text {
                required property string modelData
                required property int index

                width: labels.width / 7
                height: labels.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                color: index >= 5 ? NeoColors.mutedText : NeoColors.ink
                font.pixelSize: 12 * Math.min(root.textScale, 2)
                font.weight: 700
            }
        }
    }

    Item {
        id: pageHolder

        y: root.labelHeight
        width: parent.width
        height: root.rows * root.rowHeight

        Behavior on height {
            NumberAnimation {
                duration: (NeoMotion.reduced ? 0 : 200)
                easing.type: Easing.Linear
            }
        }

        Grid {
            id: grid

            width: parent.width
            columns: 7

            Repeater {
                id: dayRepeater

                model: root.controller.days

                Item {
                    id: cell

                    required property date date
                    required property int dayNumber
                    required property bool blank
                    required property bool hasRecords
                    required property bool today
                    required property bool selected

                    width: grid.width / 7
                    height: root.rowHeight

                    DayBadge {
                        anchors.centerIn: parent
                        visible: !cell.blank && (cell.selected || cell.today)
                        dayNumber: cell.dayNumber
                        color: cell.selected ? NeoColors.highlight : NeoColors.surface
                    }

                    Text {
                        anchors.centerIn: parent
                        visible: !cell.blank && !cell.selected && !cell.today
                        text: cell.dayNumber
                        color: cell.hasRecords ? NeoColors.ink : NeoColors.mutedText
                        font: NeoText.number(15, cell.hasRecords ? 800 : 400)
                    }

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        visible: !cell.blank && cell.hasRecords
                        width: 4
                        height: 4
                        radius: 2
                        color: NeoColors.primary
                        Accessible.ignored: true
                    }

                    TapHandler {
                        enabled: !cell.blank
                        onTapped: root.controller.selectDay(cell.date)
                    }

                    Accessible.role: Accessible.Button
                    Accessible.name: cell.blank ? "" : Qt.formatDate(cell.date, "M月d日")
                                                     + (cell.hasRecords ? "，有完成记录" : "")
                    Accessible.selected: cell.selected
                }
            }
        }

        DragHandler {
            id: swipe

            target: null
            onActiveChanged: {
                if (active)
                    return
                const action = root.controller.swipeAction(centroid.position.x - centroid.pressPosition.x,
                                                           centroid.position.y - centroid.pressPosition.y)
                if (action === TodoCalendarController.NextPage)
                    root._page(1)
                else if (action === TodoCalendarController.PreviousPage)
                    root._page(-1)
                else if (action !== TodoCalendarController.NoSwipe)
                    root.controller.monthFormat = action === TodoCalendarController.ShowMonth
            }
        }
    }

    SequentialAnimation {
        id: pageAnimation

        property int direction: 1

        NumberAnimation {
            target: grid
            property: "x"
            to: -pageAnimation.direction * root.width
            duration: 120
            easing.type: Easing.InQuad
        }
        ScriptAction {
            script: root.controller.page(pageAnimation.direction)
        }
        PropertyAction {
            target: grid
            property: "x"
            value: pageAnimation.direction * root.width
        }
        NumberAnimation {
            target: grid
            property: "x"
            to: 0
            duration: 180
            easing.type: Easing.OutCubic
        }
    }
}
