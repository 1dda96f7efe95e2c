/*
 * Builds the celebration that follows a completed task or step, and runs the task completion
 * request that leads to it. confettiBurstFor picks a random particle count, angle and spread and
 * caps the burst's lifetime. ConfettiHost is one process-wide object shared by C++ and every QML
 * engine; it keeps the registered confetti layers and hands each burst, as a variant map, to the
 * newest layer still alive. presentAward runs an AwardEffects set of callbacks in a fixed order,
 * and its second overload fills that set with the real points animation, sounds and confetti host.
 * completeTodoFlow awaits the notifier's completion, then either presents the award or shows a
 * snack that describes the failure.
 */
#include "features/todos/presentation/detail/todo_award.h"

#include "core/detach.h"
#include "core/services/sound_service.h"
#include "data/repositories/v2_repository.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_dialogs.h"
#include "shared/widgets/neo_motion.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QVariantList>

#include <algorithm>

namespace tandrel {

namespace {

Q_LOGGING_CATEGORY(lcAward, "tandrel.todos.award")

const QList<QColor> kConfettiColors {QColor::fromRgba(0xFF26CCFF), QColor::fromRgba(0xFFA25AFD),
    QColor::fromRgba(0xFFFF5E7E), QColor::fromRgba(0xFFFCFF42), QColor::fromRgba(0xFFFFA62D),
    QColor::fromRgba(0xFFFF36FF)};

} // namespace

// Flattens the burst into the keys a layer's burst function receives: origin is split into originX
// and originY, and the colours become a QVariantList of QColor values.
QVariantMap ConfettiBurst::toVariantMap() const
{
    QVariantList colorList;
    for (const QColor& color : colors)
        colorList.append(color);
    return {{QStringLiteral("particleCount"), particleCount}, {QStringLiteral("angle"), angle},
        {QStringLiteral("spread"), spread}, {QStringLiteral("startVelocity"), startVelocity},
        {QStringLiteral("decay"), decay}, {QStringLiteral("gravity"), gravity}, {QStringLiteral("drift"), drift},
        {QStringLiteral("flat"), flat}, {QStringLiteral("ticks"), ticks}, {QStringLiteral("originX"), origin.x()},
        {QStringLiteral("originY"), origin.y()}, {QStringLiteral("scalar"), scalar},
        {QStringLiteral("colors"), colorList}};
}

double _randomInRange(QRandomGenerator& random, double low, double high)
{
    // Scales a draw r in [0, 1) onto the range. For example, low 80, high 120 and r 0.5 give 100;
    // because r stays below 1, the result stays below high.
    return low + random.generateDouble() * (high - low);
}

ConfettiBurst confettiBurstFor(int awardTicks, QRandomGenerator& random)
{
    ConfettiBurst burst;
    // The draw lies in [80, 120) and the cast truncates it, so the count is 80 to 119 particles.
    burst.particleCount = static_cast<int>(_randomInRange(random, 80, 120));
    burst.angle = _randomInRange(random, 100, 110);
    burst.spread = _randomInRange(random, 100, 150);
    // A long award is cut to the cap, so 350 gives 200 while 150 stays 150; the fields not set
    // here keep the struct's defaults.
    burst.ticks = std::min(awardTicks, kMaxConfettiTicks);
    burst.colors = kConfettiColors;
    return burst;
}

ConfettiHost* ConfettiHost::instance()
{
    // The lambda runs once, on the first call. The object is parented to the application when one
    // exists, so it is deleted along with the application.
    static ConfettiHost* host = [] {
        auto* created = new ConfettiHost();
        // Lives as long as the application; QML engines never own it.
        QJSEngine::setObjectOwnership(created, QJSEngine::CppOwnership);
        if (QCoreApplication* app = QCoreApplication::instance())
            created->setParent(app);
        return created;
    }();
    return host;
}

ConfettiHost* ConfettiHost::create(QQmlEngine*, QJSEngine*)
{
    // Every engine receives the same object that C++ launches through, so the layers QML attaches
    // are the ones launch sees.
    return instance();
}

void ConfettiHost::attach(QObject* layer)
{
    // Removing the layer first keeps each layer in the list at most once, and it moves a
    // re-attached layer to the end, where launch looks.
    detach(layer);
    m_layers.append(layer);
}

void ConfettiHost::detach(QObject* layer)
{
    // Dead pointers are swept out on every detach, together with the layer itself.
    m_layers.removeIf([layer](const QPointer<QObject>& known) { return known.isNull() || known == layer; });
}

bool ConfettiHost::launch(const ConfettiBurst& burst)
{
    // Destroyed layers are pruned first so that last() is the newest live layer; the result is
    // also false when the call to burst cannot be made.
    m_layers.removeIf([](const QPointer<QObject>& known) { return known.isNull(); });
    if (m_layers.isEmpty())
        return false;
    return QMetaObject::invokeMethod(m_layers.last(), "burst", Q_ARG(QVariant, burst.toVariantMap()));
}

void presentAward(const AwardEffects& effects, const AwardResult& award, bool onScreen, bool reducedMotion,
    QRandomGenerator& random)
{
    effects.points(award.pointsBefore, award.pointsAfter);
    // The points animation and the completion sound run whatever these flags say; only the boom
    // and the confetti need all three conditions.
    if (award.confettiEnabled && onScreen && !reducedMotion) {
        effects.boom();
        effects.confetti(confettiBurstFor(award.confettiTicks, random));
    }
    effects.completionSound(award.taskCompleted);
}

void presentAward(QObject* context, const std::shared_ptr<SoundService>& sounds, const AwardResult& award)
{
    const AwardEffects effects {
        [context](qint64 before, qint64 after) { showPointAnimation(context, before, after); },
        [sounds] { detach(sounds->playConfettiBoom()); },
        [](const ConfettiBurst& burst) { ConfettiHost::instance()->launch(burst); },
        [sounds](bool taskCompleted) {
            detach(taskCompleted ? sounds->playTaskCompleteSound() : sounds->playSubtaskCompleteSound());
        },
    };
    // Each presentation gets its own generator, seeded from the global one.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    // A null context counts as off screen, so that call shows no boom and no confetti.
    presentAward(effects, award, context != nullptr, NeoMotion::instance()->reduced(), random);
}

QCoro::Task<bool> completeTodoFlow(state::Container& container, Todo todo, CompletionScreen screen)
{
    auto notifier = container.notifier(todosProvider);
    QString title;
    QString message;
    bool isError = true;
    try {
        const CompleteTodoResult result = co_await notifier->completeTodo(std::move(todo));
        // The screen left while the request ran: the task still counts as completed, but nothing
        // is presented.
        if (!screen.context)
            co_return true;
        screen.presentAward(result.award);
        if (screen.closePage)
            screen.closePage();
        co_return true;
    } catch (const V2ApiException& error) {
        qCInfo(lcAward) << "complete refused:" << error.code();
        // When the service reports the task as already completed, the snack uses the neutral tone
        // and the title "已完成" together with the service's message; any other refusal uses the
        // error tone.
        isError = !error.alreadyCompleted();
        title = isError ? QStringLiteral("完成失败") : QStringLiteral("已完成");
        message = error.message();
    } catch (const std::exception& error) {
        qCWarning(lcAward) << "complete:" << error.what();
        title = QStringLiteral("完成失败");
        message = QStringLiteral("请检查网络后重试");
    }
    // The snack appears only while the screen is still there.
    if (screen.context)
        showNeoSnack(screen.messenger, title, message, {std::nullopt, isError});
    co_return false;
}

} // namespace tandrel
