import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The badge flying between two pages of a stack: a page with the badge in its header is pushed.
Item {
    id: root

    property string mode: ""

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: firstPage
    }

    Timer {
        interval: 700
        running: true
        onTriggered: stack.push(secondPage)
    }

    Component {
        id: firstPage

        Page {
            header: NeoTabHeader {
                title: "清单"

                PointsBadge {
                    balance: 129900
                    tappable: true
                }
            }

            NeoEmptyState {
                anchors.centerIn: parent
                width: 320
                illustration: "assets/illustrations/select_task.png"
                title: "选一个任务开始吧"
            }
        }
    }

    Component {
        id: secondPage

        Page {
            header: NeoAppBar {
                title: "一键启动"

                PointsBadgeAction {
                    balance: 129900
                }
            }

            NeoEmptyState {
                anchors.centerIn: parent
                width: 320
                illustration: "assets/illustrations/focus_rocket.png"
                title: "准备出发"
            }
        }
    }
}
