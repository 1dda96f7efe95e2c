import QtQuick
import Tandrel.Widgets

// "编辑步骤": the steps as text, one per line; saving closes the sheet with the text as typed.
NeoSheet {
    id: root

    // The steps to start from.
    property string text: ""

    title: "编辑步骤"
    submit: () => NeoUi.close(root, stepsField.text)
    primaryAction: NeoButton {
        text: "保存"
        size: NeoButtonSize.Large
        onClicked: NeoUi.close(root, stepsField.text)
    }

    SheetTextArea {
        id: stepsField

        width: parent ? parent.width : 0
        label: "步骤（每行一个）"
        hint: "每行一个步骤"
        minLines: 5
        maxLines: 15
        text: root.text
        initialFocus: true
    }
}
