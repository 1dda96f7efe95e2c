import QtQuick
import Tandrel.Widgets

// A bottom sheet with fields, the colour picker and a primary action; Ctrl+Enter submits.
SceneBase {
    id: root

    property string answer: ""

    heading: "底部面板 Sheet"
    Component.onCompleted: Qt.callLater(open)

    function open() {
        NeoUi.sheet(root, editSheet, {}, value => root.answer = String(value))
    }

    Text {
        text: "回答：" + root.answer
        color: NeoColors.ink
        font.pixelSize: 15
    }

    NeoButton {
        text: "打开"
        onClicked: root.open()
    }

    Component {
        id: editSheet

        NeoSheet {
            id: sheet

            property string colour: NeoColors.argbText(NeoColors.taskColors[2])

            title: "编辑任务"
            submit: () => NeoUi.close(sheet, nameField.text)
            primaryAction: NeoButton {
                text: "保存"
                size: NeoButtonSize.Large
                onClicked: sheet.submit()
            }

            NeoTextField {
                id: nameField

                width: parent.width
                label: "任务名称"
                iconName: "edit_note"
                text: "📝 写周报"
            }

            Text {
                text: "颜色"
                color: NeoColors.secondaryText
                font.pixelSize: 13
                font.weight: 700
            }

            NeoColorPicker {
                width: parent.width
                value: sheet.colour
                onPicked: value => sheet.colour = value
            }
        }
    }
}
