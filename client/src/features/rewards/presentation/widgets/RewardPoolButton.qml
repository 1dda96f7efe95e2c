import QtQuick
import Tandrel.Widgets

// The header button of the rewards tab that leads to the reward pool; the pool editor arrives with the rewards
// screens, so it is not pressable yet.
NeoIconButton {
    id: root

    iconName: "gift"
    tooltip: "奖池"
    enabled: false
}
