import QtQuick
import QtQuick.Controls
import Tandrel.Widgets
import Tandrel.Focus

// Which step of how many, the pause tag, the stopwatch on request and the progress.
NeoSurface {
    id: root

    required property FocusController controller
    readonly property bool paused: controller.session !== null && !controller.session.running

    Column {
        width: root.availableWidth
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(titleRow.implicitHeight, timerButton.implicitHeight)

            Row {
                id: titleRow

                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controller.statusTitle
                    color: NeoColors.ink
                    font.pixelSize: 18
                    font.bold: true
                }
                NeoTag {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.paused
                    text: "已暂停"
                }
            }
            NeoIconButton {
                id: timerButton

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                iconName: "schedule"
                tooltip: root.controller.showTimer ? "隐藏计时" : "显示计时"
                fill: root.controller.showTimer ? NeoColors.highlight : "transparent"
                onClicked: root.controller.toggleTimer()
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.showTimer && root.controller.session !== null
            spacing: 2

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.controller.session ? root.controller.session.stepText : ""
                color: NeoColors.ink
                font.pixelSize: 44
                font.bold: true
                font.family: "DejaVu Sans Mono, monospace"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "总计 " + (root.controller.session ? root.controller.session.totalText : "")
                color: NeoColors.secondaryText
                font.pixelSize: 14
            }
        }

        Row {
            id: segments

            width: parent.width
            visible: root.controller.segmentCount > 0
            spacing: 6
            Accessible.role: Accessible.ProgressBar
            Accessible.name: "步骤进度"
            Accessible.description: root.controller.progressText

            Repeater {
                model: root.controller.segmentCount

                Rectangle {
                    required property int index

                    width: (segments.width - segments.spacing * (root.controller.segmentCount - 1))
                           / root.controller.segmentCount
                    height: 10
                    radius: 5
                    color: index < root.controller.stepsDone ? "#2563EB" : "#E8E0D0"

                    Behavior on color {
                        enabled: !NeoMotion.reduced
                        ColorAnimation {
                            duration: 250
                        }
                    }
                }
            }
        }

        Row {
            width: parent.width
            visible: root.controller.segmentCount === 0
            spacing: 12

            NeoProgressBar {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - count.implicitWidth - 12
                value: root.controller.progress
                fill: "#2563EB"
                valueText: root.controller.progressText
            }
            Text {
                id: count

                anchors.verticalCenter: parent.verticalCenter
                text: root.controller.progressText
                color: NeoColors.secondaryText
                font.pixelSize: 14
                Accessible.ignored: true
            }
        }
    }
}
