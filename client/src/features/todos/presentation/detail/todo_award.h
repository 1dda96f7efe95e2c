#pragma once

#include "core/state/container.h"
#include "data/models/todo.h"
#include "features/todos/application/award_result.h"
#include "shared/widgets/neo_snacks.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace tandrel {

class SoundService;

// One confetti burst in the usual burst model: angles in degrees counter-clockwise from the right, velocity
// in pixels per frame, decay of the velocity per frame, lifetime in frames, origin as fractions of the screen.
struct ConfettiBurst {
    int particleCount = 0;
    double angle = 90;
    double spread = 45;
    double startVelocity = 45;
    double decay = 0.9;
    double gravity = 1;
    double drift = 0;
    bool flat = false;
    int ticks = 200;
    QPointF origin {0.5, 0.6};
    double scalar = 1;
    QList<QColor> colors;

    QVariantMap toVariantMap() const;
};

// The longest burst an award may launch, in frames.
inline constexpr int kMaxConfettiTicks = 200;

// low + r × (high − low), r drawn from `random` in [0, 1).
double _randomInRange(QRandomGenerator& random, double low, double high);
// The burst celebrating an award whose confetti lives `awardTicks` frames.
ConfettiBurst confettiBurstFor(int awardTicks, QRandomGenerator& random);

// The bursts of the application go to the newest confetti layer still alive (the screen on top).
class ConfettiHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ConfettiHost* instance();
    static ConfettiHost* create(QQmlEngine*, QJSEngine*);

    // A layer with a `burst(settings)` function comes on screen, or leaves it.
    Q_INVOKABLE void attach(QObject* layer);
    Q_INVOKABLE void detach(QObject* layer);
    // False when no layer is on screen.
    bool launch(const ConfettiBurst& burst);

private:
    ConfettiHost() = default;

    QList<QPointer<QObject>> m_layers;
};

// What presenting an award does, one function per effect; tests record the calls.
struct AwardEffects {
    std::function<void(qint64 before, qint64 after)> points;
    std::function<void()> boom;
    std::function<void(const ConfettiBurst&)> confetti;
    std::function<void(bool taskCompleted)> completionSound;
};

// The points animation, then confetti with its boom when it is switched on, the screen is there and motion
// is not reduced, then the completion sound (which waits for the boom by itself).
void presentAward(const AwardEffects& effects, const AwardResult& award, bool onScreen, bool reducedMotion,
    QRandomGenerator& random);
// The same on the screen of `context`, with the application's sounds and reduced-motion flag.
void presentAward(QObject* context, const std::shared_ptr<SoundService>& sounds, const AwardResult& award);

// Where a completion shows its outcome.
struct CompletionScreen {
    QPointer<QObject> context; // gone once the screen has left
    QPointer<NeoSnackQueue> messenger;
    std::function<void(const AwardResult&)> presentAward;
    std::function<void()> closePage; // empty: the page stays
};

// Completes the task on the service and presents the award; true when the task was completed. Failures show
// a snack ("已完成" in the neutral tone when the service says it was done already) and yield false.
QCoro::Task<bool> completeTodoFlow(state::Container& container, Todo todo, CompletionScreen screen);

} // namespace tandrel
