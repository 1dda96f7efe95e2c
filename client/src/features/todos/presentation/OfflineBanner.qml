import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// Shown while the list comes from the local copy because the service could not be reached.
NeoSurface {
    id: root

    signal retry

    fill: "#FFF4C2"
    implicitHeight: row.implicitHeight + 20
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 10

        NeoIcon {
            name: "cloud_off"
            size: 20
            Accessible.ignored: true
        }

        Text {
            id: message

            Layout.fillWidth: true
            text: "离线中，显示的是本地数据"
            color: NeoColors.ink
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        NeoButton {
            text: "重试"
            size: NeoButtonSize.Small
            variant: NeoButtonVariant.Secondary
            onClicked: root.retry()
        }
    }
}
