import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A drawer; from the bottom edge it is a sheet: page-coloured, 20 corners on top, a drag handle, at most 560
// wide.
T.Drawer {
    id: control

    readonly property bool sheet: edge === Qt.BottomEdge

    parent: T.Overlay.overlay
    implicitWidth: sheet ? Math.min(560, parent ? parent.width : 560)
                         : Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    x: sheet && parent ? (parent.width - width) / 2 : 0
    topPadding: sheet ? 24 : 0
    enter: Transition {
        SmoothedAnimation {
            velocity: 5
        }
    }
    exit: Transition {
        SmoothedAnimation {
            velocity: 5
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: control.sheet ? -radius : 0
            radius: control.sheet ? 20 : 0
            color: NeoColors.page
            border.width: 2
            border.color: NeoColors.ink
        }

        Rectangle {
            visible: control.sheet
            x: (parent.width - width) / 2
            y: 8
            width: 36
            height: 4
            radius: 2
            color: NeoColors.rule
        }
    }

    T.Overlay.modal: NeoBarrier {}
    T.Overlay.modeless: Item {}
}
