import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandrel.Widgets

// The standard controls as the application's style draws them.
SceneBase {
    id: root

    heading: "标准控件 Controls"
    Component.onCompleted: {
        if (root.mode === "menu")
            menu.popup(menuButton, 0, menuButton.height + 4)
    }

    GridLayout {
        width: parent.width
        columns: 2
        columnSpacing: 24
        rowSpacing: 16

        NeoTextField {
            Layout.fillWidth: true
            label: "用户名"
            iconName: "person"
            placeholder: "输入用户名"
        }

        NeoTextField {
            Layout.fillWidth: true
            label: "密码"
            iconName: "lock"
            text: "12345"
            echoMode: TextInput.Password
            errorText: "密码至少 6 位"
        }

        TextField {
            Layout.fillWidth: true
            placeholderText: "添加一件事，回车保存"
        }

        TextField {
            Layout.fillWidth: true
            text: "不可编辑"
            enabled: false
        }

        TextArea {
            Layout.fillWidth: true
            Layout.columnSpan: 2
            placeholderText: "添加奖励，每行一个"
        }

        Column {
            Switch {
                text: "音效"
                checked: true
            }

            Switch {
                text: "震动"
            }

            Switch {
                text: "不可用"
                enabled: false
            }
        }

        Column {
            RadioButton {
                text: "横幅"
                checked: true
            }

            RadioButton {
                text: "全屏"
            }

            CheckBox {
                text: "减少动画"
                checked: true
            }

            CheckBox {
                text: "彩带"
            }
        }

        Slider {
            Layout.fillWidth: true
            value: 0.4
        }

        ProgressBar {
            Layout.fillWidth: true
            value: 0.7
        }

        Row {
            spacing: 12

            Button {
                text: "普通"
            }

            Button {
                text: "强调"
                highlighted: true
            }

            Button {
                text: "扁平"
                flat: true
            }

            BusyIndicator {
                running: true
            }
        }

        Row {
            spacing: 12

            Button {
                id: menuButton

                text: "任务菜单"
                onClicked: menu.popup(menuButton, 0, menuButton.height + 4)

                ToolTip.visible: root.mode !== "menu"
                ToolTip.text: "更多操作"
            }

            ItemDelegate {
                text: "列表项"
                highlighted: true
            }
        }
    }

    Menu {
        id: menu

        MenuItem {
            text: "推迟到以后"
            icon.source: NeoIcons.url("schedule", NeoColors.ink)
        }

        MenuItem {
            text: "编辑"
            icon.source: NeoIcons.url("edit", NeoColors.ink)
        }

        MenuItem {
            text: "设为每日任务"
            icon.source: NeoIcons.url("repeat", NeoColors.ink)
        }

        MenuSeparator {}

        MenuItem {
            text: "删除"
            icon.source: NeoIcons.url("delete", NeoColors.errorText)
            icon.color: NeoColors.errorText
        }
    }

    ListView {
        width: 300
        height: 120
        clip: true
        model: 30
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }
        delegate: Text {
            required property int index

            text: "第 " + (index + 1) + " 行"
            color: NeoColors.ink
        }
    }
}
