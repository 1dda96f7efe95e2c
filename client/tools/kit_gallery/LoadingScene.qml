import QtQuick
import Tandrel.Widgets
import Tandrel.KitGallery

// The loading wait; its way out is shown after one second here (five in the application).
SceneBase {
    id: root

    heading: "等待 Loading"
    Component.onCompleted: Qt.callLater(() => GalleryBridge.showLoading(root, "AI 正在拆成小步骤…", "先手动开始", 1000))
}
