import QtQuick
import Tandrel.Widgets
import Tandrel.Focus

// Every step is done: the trophy, and the button that claims the reward (or leaves once it is claimed).
Item {
    id: root

    required property FocusController controller
    property real entrance: 0
    property bool entered: false

    onVisibleChanged: {
        if (visible && !entered) {
            entered = true
            intro.start()
        }
    }
    Component.onCompleted: {
        if (visible) {
            entered = true
            intro.start()
        }
    }

    NumberAnimation {
        id: intro

        target: root
        property: "entrance"
        from: 0
        to: 1
        duration: NeoMotion.reduced ? NeoMotion.small : NeoMotion.large
        easing.type: NeoMotion.reduced ? Easing.Bezier : Easing.OutBack
        easing.bezierCurve: NeoMotion.standard
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16
        opacity: Math.min(1, root.entrance)
        scale: NeoMotion.reduced ? 1 : 0.8 + 0.2 * root.entrance

        NeoIllustration {
            anchors.horizontalCenter: parent.horizontalCenter
            asset: "assets/illustrations/victory_trophy.png"
            pictureHeight: 140
        }
        Text {
            width: parent.width
            text: "全部步骤完成！"
            color: NeoColors.ink
            font.pixelSize: 26
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: parent.width
            text: root.controller.victoryLine
            color: NeoColors.secondaryText
            font.pixelSize: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        NeoButton {
            width: parent.width
            text: root.controller.victoryAction
            size: NeoButtonSize.Large
            variant: NeoButtonVariant.Primary
            loading: root.controller.victoryBusy
            // The last strike may still be landing: a claim then would be ignored, so the button waits for it.
            enabled: !root.controller.attackLocked
            onClicked: root.controller.victoryPressed()
        }
    }
}
