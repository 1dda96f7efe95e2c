import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.Slider {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitHandleWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitHandleHeight + topPadding + bottomPadding)
    padding: 6

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 24
        implicitHeight: 24
        radius: 12
        color: control.pressed ? NeoColors.sunken : NeoColors.surface
        border.width: 2
        border.color: control.enabled ? NeoColors.ink : NeoColors.rule

        NeoFocusRing {
            shown: control.visualFocus
            targetRadius: 12
        }
    }

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 200
        implicitHeight: 8
        width: control.availableWidth
        height: implicitHeight
        radius: 4
        color: NeoColors.sunken
        border.width: 2
        border.color: control.enabled ? NeoColors.ink : NeoColors.rule

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 4
            color: control.enabled ? NeoColors.primary : NeoColors.rule
            border.width: 2
            border.color: control.enabled ? NeoColors.ink : NeoColors.rule
        }
    }
}
