import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

// An outlined text field (radius 12): ink, primary when focused, rule-coloured when disabled. NeoTextField adds a
// label, an icon and an error line.
T.TextField {
    id: control

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding, placeholder.implicitHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 14
    rightPadding: 14
    color: NeoColors.ink
    selectionColor: Qt.rgba(NeoColors.primary.r, NeoColors.primary.g, NeoColors.primary.b, 0.3)
    selectedTextColor: NeoColors.ink
    placeholderTextColor: NeoColors.mutedText
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 15

    Text {
        id: placeholder

        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        visible: !control.length && !control.preeditText
        elide: Text.ElideRight
    }

    background: NeoFieldFrame {
        implicitWidth: 200
        focused: control.activeFocus
        enabled: control.enabled
    }
}
