import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// "添加任务": a colour and one task per line.
NeoSheet {
    id: root

    title: "添加任务"
    submit: () => form.submit()
    primaryAction: NeoButton {
        text: "添加"
        size: NeoButtonSize.Large
        enabled: form.canSubmit
        loading: form.saving
        onClicked: form.submit()
    }

    AddTodoForm {
        id: form

        text: textField.text
        onDone: NeoUi.close(root)
    }

    NeoColorPicker {
        width: parent ? parent.width : 0
        value: form.color
        onPicked: argb => form.color = argb
    }

    SheetTextArea {
        id: textField

        width: parent ? parent.width : 0
        label: "任务名称"
        hint: "一行一个，可批量添加"
        placeholder: "例如：运动 10 分钟"
        errorText: form.error
        initialFocus: true
    }
}
