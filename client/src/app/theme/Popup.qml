import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.Popup {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 16

    background: Rectangle {
        radius: 12
        color: NeoColors.surface
        border.width: 2
        border.color: NeoColors.ink
    }

    T.Overlay.modal: NeoBarrier {}
    T.Overlay.modeless: Item {}
}
