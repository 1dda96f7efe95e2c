import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// The app bar: page colour, no elevation.
T.ToolBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    background: Rectangle {
        implicitHeight: 56
        color: NeoColors.page
    }
}
