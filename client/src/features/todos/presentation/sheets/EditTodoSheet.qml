import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// "编辑任务": colour, name, notes, steps as text and the level of one task.
NeoSheet {
    id: root

    // The task to edit, as the menu hands it over.
    property var todo

    title: "编辑任务"
    submit: () => form.submit()
    primaryAction: NeoButton {
        text: "保存"
        size: NeoButtonSize.Large
        enabled: form.canSubmit
        loading: form.saving
        onClicked: form.submit()
    }

    EditTodoForm {
        id: form

        todo: root.todo
        onDone: NeoUi.close(root)
    }

    NeoColorPicker {
        width: parent ? parent.width : 0
        value: form.color
        onPicked: argb => form.color = argb
    }

    NeoTextField {
        id: nameField

        width: parent ? parent.width : 0
        label: "任务名称"
        text: form.name
        errorText: form.error
        field.focus: true
        onTextChanged: form.name = text
        onAccepted: notesField.area.forceActiveFocus()
    }

    SheetTextArea {
        id: notesField

        width: parent ? parent.width : 0
        label: "备注"
        minLines: 3
        maxLines: 5
        text: form.notes
        onTextChanged: form.notes = text
    }

    SheetTextArea {
        width: parent ? parent.width : 0
        label: "步骤（每行一个）"
        minLines: 3
        maxLines: 8
        text: form.stepsText
        onTextChanged: form.stepsText = text
    }

    Text {
        text: "难度"
        color: NeoColors.ink
        font.pixelSize: 15
        font.weight: 800
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    LevelPicker {
        width: parent ? parent.width : 0
        level: form.level
        onPicked: level => form.level = level
    }
}
