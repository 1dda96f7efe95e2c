import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Widgets
import Tandrel.Auth

// The registration screen. A new account signs in at once; the screen then goes back to the first screen,
// which by then shows home.
AuthScaffold {
    id: root

    function submit() {
        registration.submit(username.text, password.text, confirmation.text)
    }

    title: "创建账号"
    subtitle: "只需要用户名和密码"
    showBack: true

    RegisterController {
        id: registration

        onRegistered: (message, signedIn) => {
            const stack = NeoUi.stackOf(root) as StackView
            NeoUi.snack(stack, "注册成功", message, { isSuccess: true })
            if (stack === null)
                return
            if (signedIn)
                stack.pop(null)
            else if (stack.depth > 1)
                stack.pop()
        }
    }

    AuthField {
        id: username
        objectName: "username"

        Layout.fillWidth: true
        label: "用户名"
        iconName: "person"
        autofillHint: "newUsername"
        errorText: registration.usernameError
        field.focus: true
        onEdited: registration.edited()
    }

    AuthField {
        id: password
        objectName: "password"

        Layout.fillWidth: true
        label: "密码"
        iconName: "lock"
        password: true
        autofillHint: "newPassword"
        errorText: registration.passwordError
        onEdited: registration.edited()
    }

    AuthField {
        id: confirmation
        objectName: "confirmation"

        Layout.fillWidth: true
        label: "确认密码"
        iconName: "lock_reset"
        password: true
        last: true
        errorText: registration.confirmError
        onEdited: registration.edited()
        onSubmitted: root.submit()
    }

    Text {
        Layout.fillWidth: true
        visible: registration.formError.length > 0
        text: registration.formError
        color: NeoColors.errorText
        font.pixelSize: 13
        font.weight: 700
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    AuthSubmitButton {
        Layout.topMargin: 6
        label: "注册"
        busy: registration.busy
        success: registration.success
        onClicked: root.submit()
    }

    footerContent: AuthFooter {
        text: "已有账号？"
        actionLabel: "直接登录"
        onTriggered: {
            const stack = NeoUi.stackOf(root) as StackView
            if (stack && stack.depth > 1)
                stack.pop()
        }
    }
}
