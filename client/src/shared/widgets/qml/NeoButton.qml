import QtQuick
import QtQuick.Layouts
import Tandrel.Widgets

// The button of the visual language: a rounded, outlined, flat fill by variant (primary, secondary, success,
// danger, ghost) in three sizes, with an optional leading icon and a loading state that shows a spinner and
// ignores presses. `expand` makes it fill the width its layout gives.
NeoPressable {
    id: root

    property int variant: NeoButtonVariant.Primary
    property int size: NeoButtonSize.Medium
    property bool loading: false
    // Overrides the variant's fill when not transparent.
    property color customFill: "transparent"
    // Name of a leading icon of the kit's set.
    property string iconName: ""
    property bool expand: false

    readonly property bool active: enabled || loading
    readonly property color restingFill: active ? NeoButtonStyle.fill(variant, customFill)
                                                : NeoColors.page
    readonly property color labelColor: active ? NeoButtonStyle.label(variant, customFill)
                                               : NeoColors.secondaryText
    readonly property int spinnerSize: 18
    readonly property int visualHeight: Math.max(NeoButtonStyle.minHeight(size),
                                                 contentItem.implicitHeight + 2 * NeoButtonStyle.verticalPadding(size))

    Layout.fillWidth: expand
    // A small button keeps a 48-high tap area around its 36-high look.
    implicitHeight: Math.max(48, visualHeight)
    implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding, visualHeight)
    leftPadding: NeoButtonStyle.horizontalPadding(size)
    rightPadding: NeoButtonStyle.horizontalPadding(size)
    topPadding: (height - visualHeight) / 2 + NeoButtonStyle.verticalPadding(size)
    bottomPadding: (height - visualHeight) / 2 + NeoButtonStyle.verticalPadding(size)
    focusTarget: frame
    focusRadius: 12
    pressedScale: loading ? 1.0 : 0.97
    accessibleLabel: loading ? "加载中" : text
    // While loading it keeps its colours but takes no presses.
    interactive: !loading

    background: Rectangle {
        id: frame

        // The enabled fill with the hover or press tint, which changes over 90 ms; enabling, disabling and loading
        // switch between it and the resting fill at once.
        readonly property color enabledFill: NeoButtonStyle.fill(root.variant, root.customFill)
        property color tintedFill: root.shownPressed ? NeoColors.stateFill(enabledFill, true)
                                                     : root.hovered ? NeoColors.stateFill(enabledFill, false)
                                                                    : enabledFill

        y: (root.height - height) / 2
        width: root.width
        height: root.visualHeight
        radius: 12
        color: root.interactive && root.enabled ? tintedFill : root.restingFill
        border.width: NeoButtonStyle.outlined(root.variant, root.customFill) ? 2 : 0
        border.color: root.active ? NeoColors.ink : NeoColors.rule

        Behavior on tintedFill {
            enabled: !NeoMotion.reduced

            ColorAnimation {
                duration: NeoMotion.press
                easing.type: Easing.OutQuad
            }
        }
    }

    contentItem: Item {
        // The label's natural width, whatever width the button ends up with (also while the spinner shows, so
        // that the button keeps its size).
        implicitWidth: labelText.implicitWidth + (root.iconName.length > 0 ? 28 : 0)
        implicitHeight: Math.max(labelRow.implicitHeight, root.spinnerSize)

        Row {
            id: labelRow

            anchors.centerIn: parent
            spacing: 8
            visible: !root.loading

            NeoIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconName.length > 0
                name: root.iconName
                size: 20
                color: root.labelColor
            }

            Text {
                id: labelText

                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: root.labelColor
                font.pixelSize: NeoButtonStyle.fontSize(root.size)
                font.weight: NeoButtonStyle.fontWeight(root.size)
                elide: Text.ElideRight
                width: Math.min(implicitWidth, root.availableWidth - (root.iconName.length > 0 ? 28 : 0))
            }
        }

        // Built only while loading: an idle spinner would still cost a shape and its layer on every button.
        Loader {
            anchors.centerIn: parent
            active: root.loading

            sourceComponent: NeoSpinner {
                size: root.spinnerSize
                color: root.labelColor
            }
        }
    }
}
