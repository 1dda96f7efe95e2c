import QtQuick
import Tandrel.Widgets

// A field of the sign-in forms: label, leading icon, error line, and for a password an eye button that shows
// or hides the text. `last` fields submit the form; the others move on to the next field.
NeoTextField {
    id: root

    property bool password: false
    property bool obscured: true
    property bool last: false
    // What the field holds, for the platform's password managers where there are any.
    property string autofillHint: ""

    signal edited
    signal submitted

    echoMode: password && obscured ? TextInput.Password : TextInput.Normal
    field.passwordCharacter: "•"
    field.inputMethodHints: password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                                     : Qt.ImhNoAutoUppercase
    field.onTextEdited: root.edited()

    onAccepted: {
        if (last)
            submitted()
        else
            field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    }

    trailing: NeoIconButton {
        visible: root.password
        iconName: root.obscured ? "visibility" : "visibility_off"
        tooltip: root.obscured ? "显示密码" : "隐藏密码"
        boxSize: 36
        focusPolicy: Qt.NoFocus
        onClicked: root.obscured = !root.obscured
    }
}
