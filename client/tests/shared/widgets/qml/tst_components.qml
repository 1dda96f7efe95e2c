import QtQuick
import QtTest
import Tandrel.Widgets

// The shared components' own behaviour, with motion and reduced motion.
Item {
    id: root

    width: 600
    height: 600

    Component {
        id: entrance

        NeoEntrance {
            Rectangle {
                width: 100
                height: 100
            }
        }
    }

    Component {
        id: skeleton

        NeoSkeletonList {
            width: 300
        }
    }

    Component {
        id: progress

        NeoProgressBar {
            width: 200
        }
    }

    Component {
        id: typewriter

        TypewriterTitle {
            width: 300
        }
    }

    Component {
        id: badge

        PointsBadge {}
    }

    NeoColorPicker {
        id: picker

        width: 300
    }

    SignalSpy {
        id: picks

        target: picker
        signalName: "picked"
    }

    TestCase {
        name: "Components"
        when: windowShown

        function cleanup() {
            NeoMotion.reduced = false
        }

        function test_entranceFadesInUnlessMotionIsReduced() {
            const moving = createTemporaryObject(entrance, root)
            verify(moving.progress < 1)
            tryCompare(moving, "progress", 1, 1000)
            NeoMotion.reduced = true
            const still = createTemporaryObject(entrance, root)
            compare(still.progress, 1)
        }

        function test_skeletonPulsesUnlessMotionIsReduced() {
            const list = createTemporaryObject(skeleton, root)
            compare(list.Accessible.name, "正在加载")
            let lowest = 1
            let highest = 0
            for (let i = 0; i < 20; ++i) {
                wait(40)
                lowest = Math.min(lowest, list.opacity)
                highest = Math.max(highest, list.opacity)
            }
            verify(highest - lowest > 0.2)
            NeoMotion.reduced = true
            compare(list.opacity, 0.75)
        }

        function test_progressIsClampedAndAnimated() {
            const bar = createTemporaryObject(progress, root)
            bar.value = 1.7
            compare(bar.shownValue, 1)
            bar.value = 0.5
            verify(bar.drawnValue !== 0.5)
            tryCompare(bar, "drawnValue", 0.5, 1000)
            NeoMotion.reduced = true
            bar.value = -3
            compare(bar.drawnValue, 0)
        }

        function test_pickingAColourReportsItsArgbText() {
            picker.value = "4290294439"
            mouseClick(findChild(picker, "swatch2"))
            compare(picks.count, 1)
            compare(picks.signalArguments[0][0], NeoColors.argbText(NeoColors.taskColors[2]))
            const first = findChild(picker, "swatch0")
            verify(first.isSelected)
            compare(first.accessibleLabel, "颜色 1/10")
        }

        function test_pickerColumnsFollowTheWidth() {
            picker.width = 300
            compare(picker.columns, 5)
            picker.width = 480
            compare(picker.columns, 10)
        }

        function test_typewriterTypesUnlessMotionIsReduced() {
            const typing = createTemporaryObject(typewriter, root, { "title": "一步一步来" })
            verify(typing.text.length < 5)
            compare(typing.Accessible.name, "一步一步来")
            tryCompare(typing, "text", "一步一步来", 1000)
            NeoMotion.reduced = true
            const still = createTemporaryObject(typewriter, root, { "title": "马上开始" })
            compare(still.text, "马上开始")
        }

        function test_badgeCountsToTheNewNumber() {
            const points = createTemporaryObject(badge, root, { "balance": 1299 })
            compare(points.background.number, 12)
            points.balance = 1449
            verify(points.background.number < 14)
            tryCompare(points.background, "number", 14, 1000)
            NeoMotion.reduced = true
            points.balance = 1000
            compare(points.background.number, 10)
        }

        function test_tappableBadgeIsAButton() {
            const plain = createTemporaryObject(badge, root, { "balance": 50000 })
            compare(plain.accessibleLabel, "可用积分 500")
            verify(!plain.enabled)
            const tappable = createTemporaryObject(badge, root, { "balance": 50000, "tappable": true })
            compare(tappable.accessibleLabel, "可用积分 500，查看奖励")
            verify(tappable.height >= 48)
        }
    }
}
