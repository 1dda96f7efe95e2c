import QtQuick
import QtQuick.Controls
import Tandrel.Widgets
import Tandrel.Home
import Tandrel.Todos

// The screen a signed-in user lives on: the task list and rewards tabs under a header, the notched bar with
// the one-tap start button, the global shortcuts and the full-screen tip.
FocusScope {
    id: root

    readonly property var destinations: [
        { label: "清单", iconName: "check_circle" },
        { label: "奖励", iconName: "gift" }
    ]
    readonly property int bottomGap: 16
    // Snack messages float above the navigation bar while this screen shows.
    readonly property bool liftsSnacks: visible && Window.window !== null
    onLiftsSnacksChanged: NeoUi.setSnackLift(root, liftsSnacks ? bottomGap + 64 : 0)
    property alias controller: controller

    function openEmergencyStart() {
        controller.centerButtonPressed()
        const stack = NeoUi.stackOf(root)
        if (stack)
            stack.push(emergencyStartPage)
    }

    function openMore() {
        const stack = NeoUi.stackOf(root)
        if (stack)
            stack.push(morePage)
    }

    focus: true
    Component.onCompleted: forceActiveFocus()

    HomeController {
        id: controller

        reducedMotion: NeoMotion.reduced
        addTaskSheet: addTodoSheet
        announcementDialog: announcement
        updateDialog: update
    }

    Connections {
        target: root.Window.window
        enabled: !firstFrame.seen

        function onFrameSwapped() {
            firstFrame.seen = true
            controller.firstFrameShown()
        }
    }

    QtObject {
        id: firstFrame

        property bool seen: false
    }

    Shortcut {
        sequences: ["Ctrl+1"]
        onActivated: controller.goToTab(0)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        onActivated: controller.goToTab(1)
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        onActivated: controller.refresh()
    }
    // A letter: only when no text field has the focus, so N typed into a field stays in the field.
    Shortcut {
        sequences: ["N"]
        enabled: UnlessTyping.allows(root.Window.activeFocusItem)
        onActivated: controller.openAddTask()
    }

    Rectangle {
        anchors.fill: parent
        color: NeoColors.page
    }

    NeoTabHeader {
        id: header

        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 640)
        title: controller.title

        RewardPoolButton {
            objectName: "rewardPoolButton"
            visible: controller.currentIndex === 1
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        MoreButton {
            hasUpdate: controller.hasUpdate
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            onClicked: root.openMore()
        }
        PointsBadge {
            balance: controller.points
            tappable: true
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            onClicked: controller.goToTab(1)
        }
    }

    HomeTabView {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Clear of the whole bar, the raised centre button included, so nothing of a page hides under it.
        anchors.bottomMargin: root.bottomGap + navBar.implicitHeight
        currentIndex: controller.currentIndex
        animationMs: controller.animationMs
    }

    NotchedNavBar {
        id: navBar

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.bottomGap
        width: Math.min(parent.width - 24, 640)
        destinations: root.destinations
        currentIndex: controller.currentIndex
        onSelected: index => controller.goToTab(index)
        onCenterPressed: root.openEmergencyStart()
    }

    Loader {
        anchors.fill: parent
        active: controller.tipPresent

        sourceComponent: StartupTipOverlay {
            content: controller.tipContent
            confirmation: controller.tipConfirmation
            shown: controller.tipVisible
            onTapped: controller.dismissStartupTip()
            onHidden: controller.tipHidden()
        }
    }

    Component {
        id: emergencyStartPage

        EmergencyStartPage {}
    }

    Component {
        id: morePage

        MorePage {}
    }

    Component {
        id: addTodoSheet

        AddTodoSheet {}
    }

    Component {
        id: announcement

        AnnouncementDialog {}
    }

    Component {
        id: update

        UpdateDialog {}
    }
}
