import QtQuick

// A decorative picture of the application's assets (e.g. "assets/illustrations/empty_todo.png") at a given
// height; hidden from assistive technology. A picture that cannot be loaded leaves an empty box of that height.
Item {
    id: root

    required property string asset
    property real pictureHeight: 148

    implicitHeight: pictureHeight
    implicitWidth: picture.status === Image.Ready && picture.implicitHeight > 0
                   ? pictureHeight * picture.implicitWidth / picture.implicitHeight : pictureHeight
    Accessible.ignored: true

    Image {
        id: picture

        anchors.fill: parent
        source: root.asset.length > 0 ? "qrc:/" + root.asset : ""
        // Decoded off the window's thread: a picture never holds a screen back, and many screens hold one for
        // a state they are not in.
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        mipmap: true
        smooth: true
        visible: status === Image.Ready
    }
}
