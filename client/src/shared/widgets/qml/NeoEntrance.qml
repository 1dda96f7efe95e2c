import QtQuick
import Tandrel.Widgets

// Fades its content in while it rises from 4 % of its height below, once, when it appears; under reduced
// motion the content is simply there.
Item {
    id: root

    default property alias content: holder.data
    property real progress: NeoMotion.reduced ? 1 : 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    NumberAnimation on progress {
        to: 1
        running: !NeoMotion.reduced
        duration: NeoMotion.large
        easing.type: Easing.Bezier
        easing.bezierCurve: NeoMotion.emphasizedDecelerate
    }

    Item {
        id: holder

        anchors.fill: parent
        opacity: root.progress
        transform: Translate {
            y: (1 - root.progress) * 0.04 * root.height
        }
    }
}
