import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.Frame {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 16

    background: Rectangle {
        color: NeoColors.surface
        radius: 12
        border.width: 2
        border.color: NeoColors.ink
    }
}
