import QtQuick
import Tandrel.Widgets

// The header's "more" button; a red dot at its corner says that a newer version exists.
NeoIconButton {
    id: root

    property bool hasUpdate: false

    iconName: "more_horiz"
    tooltip: "更多"
    accessibleLabel: hasUpdate ? "更多，有新版本" : "更多"

    Rectangle {
        x: root.width - width - 6
        y: 6
        width: 10
        height: 10
        radius: 5
        visible: root.hasUpdate
        color: NeoColors.danger
        border.width: 1.5
        border.color: NeoColors.ink
        Accessible.ignored: true
    }
}
