import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Widgets

// The full-screen tip: its text large and centred, its confirmation on a yellow card below. One tap anywhere
// closes it. It fades in (rising slightly), and fades out once when `shown` turns false, then reports
// `hidden`.
Rectangle {
    id: root

    property string content: ""
    property string confirmation: ""
    property bool shown: true
    property bool leaving: false

    signal tapped
    signal hidden

    function leave() {
        if (leaving)
            return
        leaving = true
        enter.stop()
        exit.start()
    }

    color: NeoColors.page
    opacity: 0

    Accessible.role: Accessible.Button
    Accessible.name: root.content
    Accessible.description: "关闭"
    Accessible.onPressAction: root.tapped()

    onShownChanged: {
        if (!shown)
            leave()
    }

    Component.onCompleted: {
        if (shown)
            enter.start()
        else
            Qt.callLater(leave)
    }

    ParallelAnimation {
        id: enter

        NumberAnimation {
            target: root
            property: "opacity"
            from: 0
            to: 1
            duration: NeoMotion.small
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.standard
        }
        NumberAnimation {
            target: lift
            property: "y"
            from: NeoMotion.reduced ? 0 : root.height * 0.02
            to: 0
            duration: NeoMotion.small
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.standard
        }
    }

    NumberAnimation {
        id: exit

        target: root
        property: "opacity"
        to: 0
        duration: NeoMotion.reduced ? NeoMotion.small : NeoMotion.medium
        easing.type: Easing.Bezier
        easing.bezierCurve: NeoMotion.emphasizedAccelerate
        onFinished: root.hidden()
        onStopped: {
            if (root.opacity > 0)
                root.hidden()
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Item {
            id: lift

            width: scroller.width
            height: scroller.contentHeight

            ColumnLayout {
                id: column

                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 560)
                spacing: 24

                Text {
                    Layout.fillWidth: true
                    text: root.content
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: NeoColors.ink
                    font.pixelSize: 30
                    font.weight: 900
                    lineHeight: 1.25
                }

                NeoSurface {
                    Layout.fillWidth: true
                    visible: root.confirmation.length > 0
                    fill: NeoColors.highlight
                    radius: 16
                    padding: 18

                    contentItem: Text {
                        text: "「" + root.confirmation + "」"
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: NeoColors.ink
                        font.pixelSize: 18
                        font.weight: 800
                    }
                }
            }
        }
    }
}
