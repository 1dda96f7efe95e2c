import QtQuick
import Tandrel.Widgets

// The icon set in ink and in colour.
SceneBase {
    id: root

    heading: "图标 Icons (" + NeoIcons.names.length + ")"

    Flow {
        width: parent.width
        spacing: 8

        Repeater {
            model: NeoIcons.names

            Column {
                id: cell

                required property string modelData
                required property int index

                width: 104
                spacing: 4

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8

                    NeoIcon {
                        name: cell.modelData
                        size: 24
                    }

                    NeoIcon {
                        name: cell.modelData
                        size: 24
                        color: [NeoColors.primary, NeoColors.errorText, NeoColors.successText][cell.index % 3]
                    }
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: cell.modelData
                    color: NeoColors.secondaryText
                    font.pixelSize: 10
                    elide: Text.ElideRight
                }
            }
        }
    }
}
