import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets
import Tandrel.Auth

// The sign-in screen. Once signed in, the gate replaces it with the home screen.
AuthScaffold {
    id: root

    function submit() {
        login.submit(username.text, password.text)
    }

    title: "欢迎回来"
    subtitle: "登录后继续今天的任务"

    LoginController {
        id: login
    }

    AuthField {
        id: username
        objectName: "username"

        Layout.fillWidth: true
        label: "用户名"
        iconName: "person"
        autofillHint: "username"
        field.focus: true
        onEdited: login.edited()
    }

    AuthField {
        id: password
        objectName: "password"

        Layout.fillWidth: true
        label: "密码"
        iconName: "lock"
        password: true
        last: true
        autofillHint: "password"
        errorText: login.errorText
        onEdited: login.edited()
        onSubmitted: root.submit()
    }

    AuthSubmitButton {
        Layout.topMargin: 6
        label: "登录"
        busy: login.busy
        success: login.success
        onClicked: root.submit()
    }

    footerContent: AuthFooter {
        text: "还没有账号？"
        actionLabel: "立即注册"
        onTriggered: NeoUi.stackOf(root).push(registerPage)
    }

    Component {
        id: registerPage

        RegisterPage {}
    }
}
