import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.MenuSeparator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    verticalPadding: 6

    contentItem: Rectangle {
        implicitWidth: 188
        implicitHeight: 1
        color: NeoColors.rule
    }
}
