import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A standard dialog: white, a 12-radius outline, a bold title and right-aligned buttons.
T.Dialog {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    padding: 24
    topPadding: 12

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: NeoMotion.reduced ? NeoMotion.small : NeoMotion.medium
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedDecelerate
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: NeoMotion.reduced ? NeoMotion.small : NeoMotion.medium
            easing.type: Easing.Bezier
            easing.bezierCurve: NeoMotion.emphasizedAccelerate
        }
    }

    background: Rectangle {
        radius: 12
        color: NeoColors.surface
        border.width: 2
        border.color: NeoColors.ink
    }

    header: Text {
        visible: control.title
        text: control.title
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        color: NeoColors.ink
        font.pixelSize: 20
        font.weight: 800
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    footer: DialogButtonBox {
        visible: count > 0
    }

    T.Overlay.modal: NeoBarrier {}
    T.Overlay.modeless: Item {}
}
