import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.Label {
    id: control

    color: NeoColors.ink
    linkColor: NeoColors.primary
}
