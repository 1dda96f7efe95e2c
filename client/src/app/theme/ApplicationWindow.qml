import QtQuick
import QtQuick.Templates as T
import Tandrel.Widgets

T.ApplicationWindow {
    id: window

    color: NeoColors.page
}
