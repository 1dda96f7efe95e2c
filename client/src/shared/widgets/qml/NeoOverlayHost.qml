import QtQuick
import Tandrel.Widgets

// The overlay host of a window: place one, last, over the whole window (e.g. `NeoOverlayHost {}` as the root's
// last child). Dialogs, sheets, snack messages, the points animation, announcements and the badge flight of
// that window are drawn from here; screens reach it through NeoUi or the C++ functions with any of their items.
NeoHost {
    id: root

    anchors.fill: parent
    z: 1000

    dialogFrame: Component {
        NeoDialogRoute {}
    }
    sheetFrame: Component {
        NeoSheetRoute {}
    }
    confirmContent: Component {
        NeoConfirmDialog {}
    }
    loadingContent: Component {
        NeoLoadingDialog {}
    }
    pointsContent: Component {
        PointAnimationWidget {}
    }
    pointsLayer: pointsLayer
    snacks.gapMs: NeoMotion.reduced ? 0 : NeoMotion.medium

    // Reads announcements out: a change of its name is what assistive technology hears.
    Item {
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.announcement
    }

    NeoSnackBar {
        queue: root.snacks
        anchors.bottomMargin: root.snackLift
    }

    Item {
        id: pointsLayer

        anchors.fill: parent
    }

    PointsBadgeBody {
        visible: root.flight.active
        x: root.flight.rect.x
        y: root.flight.rect.y
        width: root.flight.rect.width
        height: root.flight.rect.height
        number: root.flight.payload ?? 0
    }
}
