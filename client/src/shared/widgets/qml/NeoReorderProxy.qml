import QtQuick
import Tandrel.Widgets

// Wraps a row of a reorderable list: while it is being dragged it grows to 1.03.
Item {
    id: root

    // Whether this row is the one being dragged.
    property bool lifted: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    z: lifted ? 1 : 0

    Item {
        id: holder

        anchors.fill: parent
        scale: root.lifted ? 1.03 : 1.0

        Behavior on scale {
            enabled: !NeoMotion.reduced

            NumberAnimation {
                duration: NeoMotion.small
                easing.type: Easing.Bezier
                easing.bezierCurve: NeoMotion.standard
            }
        }
    }
}
