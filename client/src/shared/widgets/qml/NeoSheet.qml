import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Widgets

// The body of a bottom sheet: its header, the body (default children) in a scrolling area, and an optional
// primary action at the bottom. With `submit` set, Ctrl+Enter and Meta+Enter anywhere in the sheet call it.
FocusScope {
    id: root

    property string title: ""
    default property alias body: bodyColumn.data
    // A NeoButton, or null.
    property Item primaryAction: null
    // A function without arguments, or null.
    property var submit: null

    implicitWidth: 560
    implicitHeight: layout.implicitHeight + 16

    onPrimaryActionChanged: {
        if (primaryAction) {
            primaryAction.parent = actionHolder
            primaryAction.width = Qt.binding(() => actionHolder.width)
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter", "Meta+Return", "Meta+Enter"]
        enabled: typeof root.submit === "function" && root.visible
        autoRepeat: true
        onActivated: root.submit()
    }

    ColumnLayout {
        id: layout

        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 16
        spacing: 12

        NeoSheetHeader {
            Layout.fillWidth: true
            title: root.title
        }

        ScrollView {
            id: scroller

            // A focus scope of its own: passes the sheet's focus on to the body's field that asks for it.
            focus: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: bodyColumn.implicitHeight
            contentWidth: availableWidth
            clip: true

            Column {
                id: bodyColumn

                width: scroller.availableWidth
                spacing: 12
            }
        }

        Item {
            id: actionHolder

            Layout.fillWidth: true
            Layout.preferredHeight: root.primaryAction ? root.primaryAction.implicitHeight : 0
            visible: root.primaryAction !== null
        }
    }
}
