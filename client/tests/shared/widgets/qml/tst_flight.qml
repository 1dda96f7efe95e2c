import QtQuick
import QtQuick.Controls
import QtTest
import Tandrel.Widgets

// The points badge flies between two pages of a stack that both show it, and stays put under reduced motion.
Item {
    id: root

    width: 800
    height: 600

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: first
    }

    NeoOverlayHost {
        id: host
    }

    Component {
        id: first

        Item {
            PointsBadge {
                x: 20
                y: 20
                balance: 12000
            }
        }
    }

    Component {
        id: second

        Item {
            PointsBadge {
                x: 600
                y: 400
                balance: 12000
            }
        }
    }

    SignalSpy {
        id: flights

        target: host.flight
        signalName: "activeChanged"
    }

    TestCase {
        name: "Flight"
        when: windowShown

        function test_theBadgeFliesOnPushAndPop() {
            NeoMotion.reduced = false
            wait(100)
            stack.push(second)
            tryCompare(host.flight, "active", true, 1000)
            compare(host.flight.payload, 120)
            tryCompare(host.flight, "active", false, 2000)
            stack.pop()
            tryCompare(host.flight, "active", true, 1000)
            tryCompare(host.flight, "active", false, 2000)
        }

        function test_nothingFliesUnderReducedMotion() {
            NeoMotion.reduced = true
            flights.clear()
            stack.push(second)
            wait(500)
            stack.pop()
            wait(500)
            compare(flights.count, 0)
            NeoMotion.reduced = false
        }
    }
}
