import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A standard button in the kit's look: white (secondary), primary blue when highlighted, outline-free when flat.
T.Button {
    id: control

    readonly property int variant: highlighted ? NeoButtonVariant.Primary
                                               : flat ? NeoButtonVariant.Ghost : NeoButtonVariant.Secondary
    readonly property color restingFill: enabled ? NeoButtonStyle.fill(variant) : NeoColors.page
    readonly property color labelColor: enabled ? NeoButtonStyle.label(variant) : NeoColors.secondaryText

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 8
    leftPadding: 16
    rightPadding: 16
    spacing: 8
    font.pixelSize: 15
    font.weight: 800
    icon.width: 20
    icon.height: 20

    contentItem: Row {
        spacing: control.spacing

        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.icon.source.toString().length > 0
            source: control.icon.source
            sourceSize: Qt.size(control.icon.width, control.icon.height)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.labelColor
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 44
        radius: 12
        color: control.down ? NeoColors.stateFill(control.restingFill, true)
                            : control.hovered ? NeoColors.stateFill(control.restingFill, false) : control.restingFill
        border.width: NeoButtonStyle.outlined(control.variant) ? 2 : 0
        border.color: control.enabled ? NeoColors.ink : NeoColors.rule

        NeoFocusRing {
            shown: control.visualFocus
            targetRadius: 12
        }
    }
}
