import QtQuick
import Tandrel.Widgets

// A title typed out letter by letter within 700 ms (at once under reduced motion); assistive technology always
// reads it whole.
Text {
    id: root

    property string title: ""

    text: typewriter.shownText
    color: NeoColors.ink
    font.pixelSize: 24
    font.weight: 900
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Accessible.name: title

    NeoTypewriter {
        id: typewriter

        text: root.title
        reduced: NeoMotion.reduced
    }
}
