import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// A switch: an outlined track, primary blue when on, with a white knob that slides over 250 ms.
T.Switch {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding, implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 10
    font.pixelSize: 15

    indicator: Rectangle {
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 48
        implicitHeight: 28
        radius: height / 2
        color: !control.enabled ? NeoColors.page : control.checked ? NeoColors.primary : NeoColors.sunken
        border.width: 2
        border.color: control.enabled ? NeoColors.ink : NeoColors.rule

        Behavior on color {
            ColorAnimation {
                duration: NeoMotion.reduced ? 0 : NeoMotion.medium
            }
        }

        Rectangle {
            x: Math.max(4, Math.min(parent.width - width - 4,
                                    control.visualPosition * parent.width - width / 2))
            y: (parent.height - height) / 2
            width: 20
            height: 20
            radius: 10
            color: NeoColors.surface
            border.width: 2
            border.color: control.enabled ? NeoColors.ink : NeoColors.rule

            Behavior on x {
                enabled: !control.down

                NumberAnimation {
                    duration: NeoMotion.reduced ? 0 : NeoMotion.medium
                    easing.type: Easing.Bezier
                    easing.bezierCurve: NeoMotion.standard
                }
            }
        }

        NeoFocusRing {
            shown: control.visualFocus
            targetRadius: 14
        }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.enabled ? NeoColors.ink : NeoColors.secondaryText
        verticalAlignment: Text.AlignVCenter
    }
}
