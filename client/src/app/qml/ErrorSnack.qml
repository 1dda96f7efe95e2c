import QtQuick
import Tandrel.Widgets

// Shows the app-wide messages as error snacks on the window's snack host.
Item {
    id: root

    function show(title: string, message: string) {
        NeoUi.snack(root, title, message, { isError: true })
    }
}
