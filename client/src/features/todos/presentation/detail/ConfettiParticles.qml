import QtQml
import QtQuick
import QtQuick.Particles
import Tandrel.Widgets

// The particles of a ConfettiLayer: each colour of a burst is one emitter, its rectangles tumble as they fall.
Item {
    id: root

    // Frames of the burst model are 60 per second.
    readonly property real frameMs: 1000 / 60
    property var colors: []

    // One burst with the settings of ConfettiBurst (angles in degrees counter-clockwise, velocity per frame).
    function burst(settings) {
        const lifeMs = settings.ticks * frameMs;
        // A velocity decayed by `decay` every frame is an exponential friction per second.
        friction.factor = -Math.log(settings.decay) * 60;
        // The burst model lets particles fall 3 px a frame per unit of gravity: the end speed under friction.
        gravity.magnitude = 3 * settings.gravity * 60 * friction.factor;
        const x = width * settings.originX;
        const y = height * settings.originY;
        const perColour = settings.particleCount / emitters.count;
        system.reset();
        system.start();
        for (let i = 0; i < emitters.count; ++i) {
            const emitter = emitters.itemAt(i);
            emitter.lifeSpan = lifeMs;
            emitter.direction.angle = -settings.angle;
            emitter.direction.angleVariation = settings.spread / 2;
            emitter.direction.magnitude = settings.startVelocity * 60;
            emitter.direction.magnitudeVariation = settings.startVelocity * 30;
            emitter.size = 10 * settings.scalar;
            emitter.burst(Math.round(perColour * (i + 1)) - Math.round(perColour * i), x, y);
        }
        stopper.interval = lifeMs + 100;
        stopper.restart();
    }

    ParticleSystem {
        id: system

        anchors.fill: parent
        running: false
    }

    Friction {
        id: friction

        system: system
        factor: 6.3
    }

    Gravity {
        id: gravity

        system: system
        angle: 90
        magnitude: 1130
    }

    Timer {
        id: stopper

        onTriggered: system.stop()
    }

    Repeater {
        id: emitters

        model: 6

        // One colour: its emitter and the pieces it throws.
        Item {
            id: colour

            required property int index
            readonly property alias direction: angle
            property alias lifeSpan: emitter.lifeSpan
            property alias size: emitter.size

            function burst(count, x, y) {
                emitter.burst(count, x, y);
            }

            anchors.fill: parent

            Emitter {
                id: emitter

                anchors.fill: parent
                system: system
                group: "c" + colour.index
                enabled: false
                lifeSpan: 3000
                size: 10
                velocity: AngleDirection {
                    id: angle
                }
            }

            ItemParticle {
                anchors.fill: parent
                system: system
                groups: [emitter.group]
                fade: true
                delegate: Rectangle {
                    // Half the pieces are round, like a mixed handful of paper.
                    width: 10
                    height: colour.index % 2 === 0 ? 6 : 10
                    radius: colour.index % 2 === 0 ? 1 : 5
                    color: root.colors.length > colour.index ? root.colors[colour.index] : "transparent"

                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 700 + colour.index * 90
                        loops: Animation.Infinite
                    }
                }
            }
        }
    }
}
