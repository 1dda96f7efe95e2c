import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// The one-line field at the top of the list: Enter adds the typed task.
NeoTextField {
    id: root

    required property TodoListController controller

    iconName: "add"
    placeholder: "添加一件事，回车保存"
    enabled: !controller.adding
    onAccepted: controller.submitQuickAdd(text)

    Connections {
        target: root.controller

        function onQuickAddFinished(ok) {
            if (!ok)
                return;
            root.text = "";
            root.field.forceActiveFocus();
        }
    }
}
