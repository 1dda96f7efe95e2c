import QtQuick
import Tandrel.Widgets

// The announcement dialog: the title, then the text, and "知道了" to close it.
NeoDialog {
    id: root

    property string announcementTitle: ""
    property string announcementContent: ""

    title: announcementTitle.trim().length > 0 ? announcementTitle.trim() : "公告"

    Text {
        width: parent ? parent.width : 0
        visible: root.announcementContent.trim().length > 0
        text: root.announcementContent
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
