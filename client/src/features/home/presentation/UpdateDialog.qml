import QtQuick
import Tandrel.Widgets

// The prompt for a newer version.
NeoDialog {
    id: root

    property string currentVersion: ""
    property string latestVersion: ""

    title: "发现新版本"

    Text {
        width: parent ? parent.width : 0
        text: "当前 " + root.currentVersion + "，最新 " + root.latestVersion
        wrapMode: Text.Wrap
        color: NeoColors.secondaryText
        font.pixelSize: 15
    }

    actions: [
        NeoButton {
            text: "知道了"
            onClicked: NeoUi.close(root)
        }
    ]
}
