import QtQuick
import Tandrel.Widgets

// The points animation of an award (5000 → 5250 hundredths shows "+3").
SceneBase {
    id: root

    heading: "积分动画 Points"
    Component.onCompleted: Qt.callLater(() => NeoUi.points(root, 5000, 5250))

    NeoButton {
        text: "再得一次 +12"
        onClicked: NeoUi.points(root, 5000, 6200)
    }
}
