import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Widgets

// The page of the sign-in and registration screens: the backdrop, then, centred and at most 420 wide, the
// brand, a card with the title, the subtitle and the form, and the footer. `showBack` adds a transparent top
// bar with a back button.
Page {
    id: root

    property string subtitle: ""
    property bool showBack: false
    default property alias form: formColumn.data
    property alias footerContent: footerHolder.data

    background: Rectangle {
        color: NeoColors.page

        AuthBackdrop {
            anchors.fill: parent
        }
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * 32 + topBar.height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column

            width: Math.min(scroller.width - 32, 420)
            x: (scroller.width - width) / 2
            y: Math.max(topBar.height + 16, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 20

            AuthBrand {
                Layout.alignment: Qt.AlignHCenter
            }

            NeoSurface {
                Layout.fillWidth: true
                radius: 20
                padding: 24

                contentItem: ColumnLayout {
                    spacing: 14

                    Text {
                        Layout.fillWidth: true
                        text: root.title
                        color: NeoColors.ink
                        font.pixelSize: 24
                        font.weight: 900
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    Text {
                        Layout.fillWidth: true
                        Layout.topMargin: -8
                        text: root.subtitle
                        color: NeoColors.secondaryText
                        font.pixelSize: 15
                        wrapMode: Text.Wrap
                    }

                    ColumnLayout {
                        id: formColumn

                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        spacing: 14
                    }
                }
            }

            Item {
                id: footerHolder

                Layout.alignment: Qt.AlignHCenter
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
    }

    Item {
        id: topBar

        anchors.left: parent.left
        anchors.right: parent.right
        height: root.showBack ? 56 : 0
        visible: root.showBack

        NeoBackButton {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
