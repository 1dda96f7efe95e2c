import QtQuick
import Tandrel.Widgets

// The large primary button of a sign-in form: a spinner while busy, a check mark once it succeeded.
NeoButton {
    id: root

    property string label: ""
    property bool busy: false
    property bool success: false

    size: NeoButtonSize.Large
    variant: NeoButtonVariant.Primary
    expand: true
    loading: busy
    text: success ? "" : label
    iconName: success ? "check" : ""
    accessibleLabel: busy ? "加载中" : success ? label + "成功" : label
}
