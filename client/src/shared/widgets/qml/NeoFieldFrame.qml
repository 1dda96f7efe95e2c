import QtQuick
import Tandrel.Widgets

// The outline of a text field: ink normally, thicker primary when focused, red with an error, rule-coloured
// when disabled.
Rectangle {
    id: root

    property bool focused: false
    property bool error: false
    property bool enabled: true

    implicitHeight: 48
    radius: 12
    color: enabled ? NeoColors.surface : NeoColors.page
    border.width: enabled && focused ? 2.5 : 2
    border.color: !enabled ? NeoColors.rule : error ? NeoColors.errorText : focused ? NeoColors.primary : NeoColors.ink
}
