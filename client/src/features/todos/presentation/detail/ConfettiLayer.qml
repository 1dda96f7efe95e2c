import QtQml
import QtQuick
import Tandrel.Todos
import Tandrel.Widgets

// Where award confetti bursts over the screen. The newest layer alive receives the bursts (ConfettiHost).
// The particles load by address in the background a moment after the layer appears, so that they cost
// nothing while the screen first shows; a burst that comes sooner waits for them.
Item {
    id: root

    property var colors: []
    property var pending: null

    // One burst with the settings of ConfettiBurst.
    function burst(settings) {
        if (NeoMotion.reduced || width <= 0 || height <= 0)
            return;
        colors = settings.colors;
        if (particles.item) {
            particles.item.burst(settings);
            return;
        }
        pending = settings;
        particles.active = true;
    }

    anchors.fill: parent
    enabled: false
    Accessible.ignored: true

    Component.onCompleted: ConfettiHost.attach(root)
    Component.onDestruction: ConfettiHost.detach(root)

    Timer {
        interval: 1500
        running: true
        onTriggered: particles.active = true
    }

    Loader {
        id: particles

        anchors.fill: parent
        active: false
        asynchronous: true
        source: "ConfettiParticles.qml"

        onLoaded: {
            item.colors = Qt.binding(() => root.colors);
            if (root.pending) {
                item.burst(root.pending);
                root.pending = null;
            }
        }
    }
}
