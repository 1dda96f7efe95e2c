import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, implicitBackgroundWidth + leftInset + rightInset,
                            placeholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 14
    rightPadding: 14
    color: NeoColors.ink
    selectionColor: Qt.rgba(NeoColors.primary.r, NeoColors.primary.g, NeoColors.primary.b, 0.3)
    selectedTextColor: NeoColors.ink
    placeholderTextColor: NeoColors.mutedText
    wrapMode: TextEdit.Wrap
    font.pixelSize: 15

    Text {
        id: placeholder

        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        visible: !control.length && !control.preeditText
        wrapMode: Text.Wrap
    }

    background: NeoFieldFrame {
        implicitWidth: 200
        focused: control.activeFocus
        enabled: control.enabled
    }
}
