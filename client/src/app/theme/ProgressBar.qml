import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.ProgressBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 12

        Rectangle {
            width: control.indeterminate ? parent.width / 3 : control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: NeoColors.primary

            SequentialAnimation on x {
                running: control.indeterminate && control.visible && !NeoMotion.reduced
                loops: Animation.Infinite

                NumberAnimation {
                    from: 0
                    to: control.availableWidth * 2 / 3
                    duration: 900
                    easing.type: Easing.InOutQuad
                }

                NumberAnimation {
                    from: control.availableWidth * 2 / 3
                    to: 0
                    duration: 900
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 12
        radius: height / 2
        color: NeoColors.sunken
    }
}
