import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.ItemDelegate {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    font.pixelSize: 15

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? NeoColors.ink : NeoColors.secondaryText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 12
        color: control.down ? NeoColors.mix(NeoColors.sunken, NeoColors.rule, 0.5)
                            : control.highlighted || control.hovered ? NeoColors.sunken : "transparent"
    }
}
