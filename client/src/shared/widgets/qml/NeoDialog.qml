import QtQuick
import Tandrel.Widgets

// The frame of every dialog: a white card with a 2-wide ink outline and 20 corners, at most 400 wide, with a
// title, the content (default children, in the secondary text colour, scrolling when long) and a right-aligned
// row of actions that wraps when narrow.
FocusScope {
    id: root

    property string title: ""
    default property alias content: contentColumn.data
    property alias actions: actionFlow.data

    // Width of the actions shown (the row stays visible so that its children can tell whether they are).
    readonly property real actionsWidth: {
        let width = 0
        let shown = 0
        for (let i = 0; i < actionFlow.children.length; ++i) {
            const action = actionFlow.children[i]
            if (action.visible) {
                width += action.implicitWidth
                ++shown
            }
        }
        return width + Math.max(0, shown - 1) * actionFlow.spacing
    }

    implicitWidth: 400
    implicitHeight: card.implicitHeight

    NeoSurface {
        id: card

        anchors.fill: parent
        // The card is a focus scope of its own: it passes the dialog's focus on to the content or action that
        // asks for it.
        focus: true
        radius: 20
        padding: 24
        implicitHeight: titleText.implicitHeight + 16 + contentColumn.implicitHeight
                        + (root.actionsWidth > 0 ? 24 + actionFlow.implicitHeight : 0) + topPadding + bottomPadding

        Item {
            anchors.fill: parent

            Text {
                id: titleText

                width: parent.width
                text: root.title
                color: NeoColors.ink
                font.pixelSize: 20
                font.weight: 800
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Flickable {
                id: scroller

                anchors.top: titleText.bottom
                anchors.topMargin: 16
                anchors.bottom: root.actionsWidth > 0 ? actionFlow.top : parent.bottom
                anchors.bottomMargin: root.actionsWidth > 0 ? 24 : 0
                width: parent.width
                contentWidth: width
                contentHeight: contentColumn.implicitHeight
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: contentColumn

                    width: scroller.width
                    spacing: 8
                }
            }

            Flow {
                id: actionFlow

                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: Math.min(parent.width, root.actionsWidth)
                spacing: 8
            }
        }
    }
}
