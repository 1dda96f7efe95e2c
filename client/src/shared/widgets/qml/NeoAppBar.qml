import QtQuick
import QtQuick.Controls
import Tandrel.Widgets

// The 56-high top bar of a pushed page: a back button when there is a page to go back to, the title centred
// on one line, and trailing actions (default children) followed by 12 of space.
Rectangle {
    id: root

    property string title: ""
    // Whether the back button shows; by default when the page sits above another one.
    property bool backVisible: stack !== null && stack.depth > 1
    // Called by the back button instead of popping, when set.
    property var backAction: null
    default property alias actions: actionRow.data

    property StackView stack: null

    implicitWidth: 360
    implicitHeight: 56
    color: NeoColors.page

    // The page is placed on its StackView only after it is built.
    Component.onCompleted: Qt.callLater(() => root.stack = NeoUi.stackOf(root) as StackView)

    NeoBackButton {
        id: back

        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: root.backVisible
        backAction: root.backAction
    }

    Text {
        anchors.centerIn: parent
        width: parent.width - 2 * Math.max(back.width + 8, actionRow.width + 12)
        text: root.title
        horizontalAlignment: Text.AlignHCenter
        color: NeoColors.ink
        font.pixelSize: 17
        font.weight: 800
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Row {
        id: actionRow

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
}
