#include "features/focus/presentation/focus_controller.h"

#include "core/detach.h"
#include "core/core_providers.h"
#include "core/services/sound_service.h"
#include "core/services/tts_service.h"
#include "core/state/screen_container.h"
#include "data/repositories/v2_repository.h"
#include "features/focus/application/focus_logging.h"
#include "features/focus/application/focus_progress.h"
#include "features/settings/application/settings_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/detail/todo_award.h"
#include "shared/widgets/neo_dialogs.h"
#include "shared/widgets/neo_haptics.h"
#include "shared/widgets/neo_motion.h"
#include "shared/widgets/neo_snacks.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

// Above this many steps the bar shows no segments.
constexpr int kMaxSegments = 12;

// Steps whose ids are in `ids` are marked done at every depth, and steps already done stay done.
QList<Subtask> markDone(const QList<Subtask>& steps, const QSet<qint64>& ids)
{
    QList<Subtask> marked;
    marked.reserve(steps.size());
    for (const Subtask& step : steps) {
        const bool done = step.isComplete() || (step.id() && ids.contains(*step.id()));
        Maybe<QList<Subtask>> children;
        if (step.subtasks())
            children = markDone(*step.subtasks(), ids);
        marked.append(step.copyWith(done, children));
    }
    return marked;
}

std::optional<qsizetype> indexOfStep(const QList<Subtask>& steps, qint64 id)
{
    const auto found = std::find_if(steps.begin(), steps.end(), [id](const Subtask& s) { return s.id() == id; });
    if (found == steps.end())
        return std::nullopt;
    return found - steps.begin();
}

bool sameStep(const Subtask& a, const Subtask& b)
{
    // Steps that both have ids compare by id alone, so an edited copy still matches; otherwise the
    // whole value must match.
    return a.id() && b.id() ? *a.id() == *b.id() : a == b;
}

} // namespace

FocusController::FocusController(QObject* parent) : QObject(parent)
{
    // A stopped animation reports values too while it is being set up for its next run; only a running
    // one moves the battle.
    connect(&m_sequence, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_sequence.state() == QAbstractAnimation::Running)
            _setSequence(value.toDouble());
    });
    // This wakes the strike coroutine that is waiting on the current run.
    connect(&m_sequence, &QAbstractAnimation::finished, this, [this] { m_sequenceDone.complete(true); });
    m_frame = battleFrame(m_sequenceValue, false, false);
}

FocusController::FocusController(state::Container& container, qint64 todoId, Ports ports, QObject* parent)
    : FocusController(parent)
{
    m_container = &container;
    m_ports = std::move(ports);
    m_todoId = todoId;
    // The container is set by now, so componentComplete returns early if it is called.
    start();
}

FocusController::~FocusController()
{
    // A strike waiting for the animation resumes, finds the screen gone and stops.
    m_sequenceDone.complete(false);
    // Speech is stopped through a port if there is one; otherwise the service is reached only
    // while a container and an application object exist.
    if (m_ports.stopSpeech)
        m_ports.stopSpeech();
    else if (m_container != nullptr && qApp != nullptr)
        detach(m_container->read(ttsServiceProvider)->stop());
}

void FocusController::setTodoId(qint64 id)
{
    // An unchanged id emits nothing.
    if (m_todoId == id)
        return;
    m_todoId = id;
    emit todoIdChanged();
}

void FocusController::componentComplete()
{
    if (m_container != nullptr)
        return;
    // The container is looked up from the QML tree, and without one the controller stays inert.
    m_container = requireScreenContainer(this);
    if (m_container == nullptr)
        return;
    start();
    // The stopwatch starts after the first frame, once the screen is really there.
    QTimer::singleShot(0, this, &FocusController::_initSession);
}

void FocusController::start()
{
    // Assigning a new model destroys the previous one, if any, and its subscription with it.
    m_session = std::make_unique<FocusSessionModel>(*m_container);
    emit sessionChanged();
    if (!m_ports.speak)
        detach(m_container->read(ttsServiceProvider)->init());
    // The setting is read once, so toggleTts flips only this local copy.
    m_autoRead = m_container->read(settingsProvider).autoReadTask;
    m_todosSubscription = m_container->listen(todosProvider, [this](const TodosState&, const TodosState&) { _sync(); });
    _sync();
    // This keeps the task as first seen, so the title still shows it if the task later leaves the
    // list.
    m_opened = m_task;
    // The first monster rises in.
    m_sequenceDurationMs = _reduced() ? battle::reducedStrikeMs : battle::strikeMs;
    // Only the rise part of the sequence plays, at its share of the strike time: 850 × 0.33 ≈ 281
    // ms, or 149 ms with reduced motion.
    _animateSequence(battle::collapseEnd, 1,
        static_cast<int>(std::lround(m_sequenceDurationMs * (1 - battle::collapseEnd))));
    _publish();
}

void FocusController::_initSession()
{
    if (m_session == nullptr)
        return;
    // A real id restores that task's stored figures before running, while a negative one just
    // runs.
    if (m_todoId >= 0)
        m_session->resume(m_todoId);
    else
        m_container->notifier(focusSessionProvider)->start();
    // Speech waits for this, so nothing is read aloud before the stopwatch begins.
    m_sessionReady = true;
    _publish();
}

QString FocusController::title() const
{
    const std::optional<Todo>& shown = m_opened ? m_opened : m_task;
    const QString name = shown ? shown->name().value_or(QString()) : QString();
    return name.isEmpty() ? u"未命名"_s : name;
}

QString FocusController::statusTitle() const
{
    if (m_stepTotal < 2)
        return u"专注中"_s;
    // The position is capped at the total, so a fully done list of 3 shows 3 / 3 rather than 4 /
    // 3.
    const int position = std::min(m_stepsDone + 1, m_stepTotal);
    return u"第 %1 / %2 步"_s.arg(position).arg(m_stepTotal);
}

int FocusController::segmentCount() const
{
    // A count of zero turns the segments off, which happens for a single step or for more than
    // kMaxSegments.
    return m_stepTotal >= 2 && m_stepTotal <= kMaxSegments ? m_stepTotal : 0;
}

QString FocusController::progressText() const
{
    return u"%1/%2"_s.arg(m_stepsDone).arg(m_stepTotal);
}

QString FocusController::monsterFace() const
{
    return m_current ? extractEmoji(m_current->content().value_or(QString())) : QString();
}

QString FocusController::monsterName() const
{
    if (!m_current)
        return {};
    const QString name = removeFirstEmoji(m_current->content().value_or(QString()));
    return name.isEmpty() ? u"未知魔物"_s : name;
}

bool FocusController::taskCompleted() const
{
    // The task counts as done once it has a completion time, whatever the state of its steps.
    return m_task && m_task->completeTime().has_value();
}

QString FocusController::victoryLine() const
{
    const QString name = m_task ? m_task->name().value_or(QString()) : QString();
    return taskCompleted() ? u"「%1」已经完成"_s.arg(name) : u"领取奖励，完成「%1」"_s.arg(name);
}

QString FocusController::victoryAction() const
{
    return taskCompleted() ? u"返回"_s : u"领取奖励"_s;
}

Todo FocusController::_withPending(const Todo& task) const
{
    // With nothing pending, or no steps, the task is used as stored.
    if (m_pendingDone.isEmpty() || !task.subtasks())
        return task;
    return task.copyWith({.subtasks = markDone(*task.subtasks(), m_pendingDone)});
}

std::optional<Subtask> FocusController::_currentStep(const Todo& task) const
{
    // During a strike the struck step stays current until the collapse ends, even though it is
    // already marked done.
    if (m_attackingStep)
        return m_attackingStep;
    return findFirstUnfinished(_withPending(task).subtasks());
}

void FocusController::_sync()
{
    const QList<Todo>& todos = m_container->read(todosProvider).todos;
    const auto found = std::find_if(todos.begin(), todos.end(), [this](const Todo& t) { return t.id() == m_todoId; });
    // A task missing from the list clears m_task, and the view then shows no steps.
    m_task = found == todos.end() ? std::nullopt : std::optional<Todo>(*found);
    _publish();
}

void FocusController::_publish()
{
    // Every figure is reset first, so without a task all of them read zero.
    m_current.reset();
    m_stepTotal = 0;
    m_stepsDone = 0;
    m_progress = 0;
    m_canSkip = false;
    if (m_task) {
        const Todo view = _withPending(*m_task);
        const QList<Subtask> steps = flattenSubtasks(view.subtasks());
        m_stepTotal = static_cast<int>(steps.size());
        m_stepsDone = static_cast<int>(std::count_if(steps.begin(), steps.end(),
            [](const Subtask& s) { return s.isComplete(); }));
        m_progress = focusProgress(view);
        m_current = _currentStep(*m_task);
        const QList<Subtask> open = unfinishedSubtasks(view.subtasks());
        // Skipping is offered only when the current step is not the last open step in working
        // order.
        m_canSkip = m_current && !open.isEmpty() && !sameStep(open.last(), *m_current);
    }
    emit viewChanged();
    // Each republish may read a new current step aloud.
    _maybeSpeak();
}

void FocusController::_maybeSpeak()
{
    // Speech stays silent during a strike and before the stopwatch starts, and the same text is
    // never read twice in a row.
    if (!m_autoRead || m_attacking || !m_sessionReady || !m_current || !m_task)
        return;
    const QString text = m_current->content().value_or(QString());
    if (text.isEmpty() || text == m_lastSpoken)
        return;
    m_lastSpoken = text;
    if (m_ports.speak)
        m_ports.speak(text);
    else
        detach(m_container->read(ttsServiceProvider)->speakInterrupted(text));
}

bool FocusController::_reduced() const
{
    return m_ports.reducedMotion ? m_ports.reducedMotion() : NeoMotion::instance()->reduced();
}

void FocusController::_setSequence(double value)
{
    m_sequenceValue = value;
    // While m_attackingStep is set the value drives the hit and the collapse; otherwise it drives
    // the rise.
    m_frame = battleFrame(value, m_attackingStep.has_value(), _reduced());
    emit sequenceChanged();
    _onSequenceTick();
}

void FocusController::_onSequenceTick()
{
    // viewChanged fires once the slash part of the sequence is over.
    if (m_slashing && m_sequenceValue >= battle::slashEnd) {
        m_slashing = false;
        emit viewChanged();
    }
}

NeoCompleter<bool> FocusController::_animateSequence(double from, double to, int durationMs)
{
    // A run cut short by a new one still lets its waiter go on.
    m_sequence.stop();
    // The old waiter receives false, and a new completer serves this run.
    m_sequenceDone.complete(false);
    m_sequenceDone = NeoCompleter<bool>();
    _setSequence(from);
    m_sequence.setStartValue(from);
    m_sequence.setEndValue(to);
    // timeScale stretches or shrinks every run, and the duration is never set below 1 ms.
    m_sequence.setDuration(std::max(1, static_cast<int>(std::lround(durationMs * m_ports.timeScale))));
    m_sequence.start();
    return m_sequenceDone;
}

void FocusController::strike()
{
    // The strike is ignored without a task or a current step, and the coroutine runs detached.
    if (m_task && m_current)
        detach(_handleAttackAndComplete(*m_task, *m_current));
}

QCoro::Task<FocusController::StrikeOutcome> FocusController::_completeStep(Todo task, qint64 stepId)
{
    auto notifier = m_container->notifier(todosProvider);
    std::exception_ptr error;
    try {
        auto completing = notifier->completeSubtaskV2(std::move(task), stepId);
        // A failure comes back as an empty result with a message, so the caller never sees an
        // exception.
        co_return StrikeOutcome {co_await std::move(completing), {}};
    } catch (...) {
        error = std::current_exception();
    }
    co_return StrikeOutcome {std::nullopt, failureText(error)};
}

// Only a service error's own message reaches the user. Any other failure is logged and replaced
// with the general network hint.
QString FocusController::failureText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const V2ApiException& failure) {
        return failure.message();
    } catch (const std::exception& failure) {
        qCDebug(lcFocus) << "focus: completion failed:" << failure.what();
    } catch (...) {
        qCDebug(lcFocus) << "focus: completion failed";
    }
    return u"请检查网络后重试"_s;
}

QCoro::Task<void> FocusController::_handleAttackAndComplete(Todo task, Subtask step)
{
    if (_attackLocked())
        co_return;
    if (!step.id() || !task.id()) {
        _showError(u"无法完成"_s, u"步骤缺少编号，请返回重试"_s);
        co_return;
    }
    const qint64 stepId = *step.id();
    // This is the step's position for the announcement, and a step that is not found counts as the
    // first.
    const qsizetype index = indexOfStep(flattenSubtasks(task.subtasks()), stepId).value_or(0);
    const bool reduced = _reduced();
    m_sequenceDurationMs = reduced ? battle::reducedStrikeMs : battle::strikeMs;

    m_attacking = true;
    m_attackingStep = step;
    // The step is marked done locally at once, so counts and progress move before the service
    // answers.
    m_pendingDone.insert(stepId);
    m_slashing = !reduced;
    ++m_slashCount;
    m_slash = Slash::random(*m_container->read(randomProvider));
    _publish();
    if (!reduced) {
        if (m_ports.hapticMedium)
            m_ports.hapticMedium();
        else
            neoHapticsOf(*m_container)->medium();
    }

    // The service's answer runs alongside the animation and is only looked at once the next monster has risen.
    auto outcome = _completeStep(task, stepId);
    // After each wait, self is checked because the screen may have closed meanwhile.
    QPointer<FocusController> self(this);
    const int duration = m_sequenceDurationMs;
    // The collapse takes its share of the strike time: 850 × 0.67 ≈ 570 ms.
    auto collapse = _animateSequence(0, battle::collapseEnd, static_cast<int>(std::lround(duration * battle::collapseEnd)));
    co_await collapse;
    if (!self)
        co_return;

    // The next step's time starts as the next monster appears, before the service has answered.
    m_session->nextStep();
    // Clearing the struck step makes the next open step current and switches battleFrame to
    // rising.
    m_attackingStep.reset();
    _publish();
    auto rise = _animateSequence(battle::collapseEnd, 1,
        static_cast<int>(std::lround(duration * (1 - battle::collapseEnd))));

    const StrikeOutcome answered = co_await std::move(outcome);
    if (!self)
        co_return;
    // The award shows while the monster is still rising.
    if (answered.result)
        _presentAward(answered.result->award);
    co_await rise;
    if (!self)
        co_return;

    m_attacking = false;
    // The local mark is dropped only after the rise; from here the stored task decides whether the
    // step counts as done.
    m_pendingDone.remove(stepId);
    if (!answered.result) {
        // On failure the step is current again, and its monster rises anew over retryRiseMs.
        _animateSequence(battle::collapseEnd, 1, battle::retryRiseMs);
        _publish();
        _showError(u"完成失败"_s, answered.failure);
        co_return;
    }
    _publish();
    // Positions are counted from 1, so index 0 announces step 1.
    const QString position = u"已完成第 %1 步"_s.arg(index + 1);
    if (m_current)
        _announce(position + u"，下一步："_s + removeFirstEmoji(m_current->content().value_or(QString())));
    else
        _announce(position + u"，全部步骤完成"_s);
}

void FocusController::togglePause()
{
    if (m_session)
        m_session->togglePause();
}

void FocusController::toggleTimer()
{
    m_showTimer = !m_showTimer;
    emit showTimerChanged();
}

void FocusController::toggleTts()
{
    m_autoRead = !m_autoRead;
    m_lastSpoken.reset();
    emit autoReadChanged();
    if (m_autoRead)
        _maybeSpeak();
    else if (m_ports.stopSpeech)
        m_ports.stopSpeech();
    else
        detach(m_container->read(ttsServiceProvider)->stop());
}

void FocusController::skipRemaining()
{
    if (m_task)
        detach(_handleSkipRemaining(*m_task));
}

QCoro::Task<void> FocusController::_handleSkipRemaining(Todo task)
{
    // Skipping is also ignored for a task that has no id.
    if (_attackLocked() || !task.id())
        co_return;
    QPointer<FocusController> self(this);
    const bool confirmed = co_await _confirm(u"跳过剩余步骤？"_s, u"会直接完成整个任务，跳过的步骤不单独计分。"_s,
        u"跳过并完成"_s, u"继续做步骤"_s);
    if (!confirmed || !self)
        co_return;
    // m_busy makes _claim return at once while this completion runs.
    m_busy = true;
    _publish();
    auto notifier = m_container->notifier(todosProvider);
    auto session = m_container->notifier(focusSessionProvider);
    std::exception_ptr error;
    try {
        auto completing = notifier->completeTodo(std::move(task));
        const CompleteTodoResult result = co_await std::move(completing);
        if (!self)
            co_return;
        _presentAward(result.award);
        // The stopwatch is cleared only after the completion call returned without throwing.
        session->complete();
    } catch (...) {
        error = std::current_exception();
    }
    // self is checked again because the screen may close during the wait inside the try.
    if (!self)
        co_return;
    if (error)
        _showError(u"跳过失败"_s, failureText(error));
    m_busy = false;
    _publish();
}

void FocusController::victoryPressed()
{
    // When the task is already completed there is nothing to claim, so the stored stopwatch is
    // cleared and the screen closes.
    if (taskCompleted()) {
        m_container->notifier(focusSessionProvider)->complete();
        emit closeRequested();
        return;
    }
    detach(_claim());
}

QCoro::Task<void> FocusController::_claim()
{
    // Claiming is refused while a strike is still pending or another completion is running.
    if (!m_task || m_busy || !m_pendingDone.isEmpty())
        co_return;
    QPointer<FocusController> self(this);
    auto session = m_container->notifier(focusSessionProvider);
    m_busy = true;
    _publish();
    CompletionScreen screen;
    screen.context = this;
    screen.messenger = m_ports.messenger ? m_ports.messenger.data() : neoSnackHostOf(this);
    screen.presentAward = [self](const AwardResult& award) {
        if (self)
            self->_presentAward(award);
    };
    screen.closePage = [self] {
        if (self)
            emit self->closeRequested();
    };
    const bool completed = co_await completeTodoFlow(*m_container, *m_task, std::move(screen));
    // Clearing the stopwatch needs no screen, so it happens before the self check.
    if (completed)
        session->complete();
    if (!self)
        co_return;
    m_busy = false;
    _publish();
}

void FocusController::requestLeave()
{
    QPointer<FocusController> self(this);
    // The callback also checks self before asking the screen to close.
    QCoro::connect(_requestLeave(), this, [self](bool leave) {
        if (leave && self)
            emit self->closeRequested();
    });
}

QCoro::Task<bool> FocusController::_requestLeave()
{
    // Escape pressed again while the question is open asks nothing more.
    if (m_leaving)
        co_return false;
    m_leaving = true;
    QPointer<FocusController> self(this);
    const bool leave = co_await _confirmLeave();
    // The flag is reset only if the controller is still alive.
    if (self)
        m_leaving = false;
    co_return leave;
}

QCoro::Task<bool> FocusController::_confirmLeave()
{
    QPointer<FocusController> self(this);
    auto session = m_container->notifier(focusSessionProvider);
    // The stopwatch is paused while the question is open, and answering to stay restarts it.
    session->pause();
    const bool confirmed = co_await _confirm(u"退出专注？"_s, u"计时会暂停；下次打开同一任务可继续。"_s, u"退出"_s,
        u"继续专注"_s);
    if (confirmed)
        co_return true;
    if (self)
        session->start();
    co_return false;
}

void FocusController::stuck()
{
    // Only a step that has an id can be reported as stuck.
    if (!_attackLocked() && m_current && m_current->id())
        emit stuckRequested(*m_current->id());
}

void FocusController::setBattleTimeScale(double scale)
{
    // Zero or negative scales are ignored.
    if (scale > 0)
        m_ports.timeScale = scale;
}

bool FocusController::spaceMayPause(QQuickItem* focusItem)
{
    // The loop walks from the focused item up through its parents. Any text input, or any control
    // that takes tab focus, keeps Space for itself.
    for (QQuickItem* item = focusItem; item != nullptr; item = item->parentItem()) {
        if (item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod) || item->inherits("QQuickTextInput")
            || item->inherits("QQuickTextEdit"))
            return false;
        // A focused button, check box or other control takes Space for itself.
        if (item->activeFocusOnTab())
            return false;
    }
    return true;
}

QCoro::Task<bool> FocusController::_confirm(QString title, QString message, QString confirm, QString cancel)
{
    if (m_ports.confirm)
        co_return co_await m_ports.confirm(std::move(title), std::move(message), std::move(confirm), std::move(cancel));
    // Cancel is the emphasized choice, so the offered default is to stay.
    co_return co_await showNeoConfirm(this, std::move(title), std::move(message), std::move(confirm),
        NeoConfirmOptions {.cancelLabel = std::move(cancel), .emphasizeCancel = true});
}

void FocusController::_showError(const QString& title, const QString& text)
{
    if (m_ports.showError)
        m_ports.showError(title, text);
    else
        showNeoSnackOn(this, title, text, true);
}

void FocusController::_announce(const QString& text)
{
    if (m_ports.announce)
        m_ports.announce(text);
    else
        neoAnnounce(this, text);
}

void FocusController::_presentAward(const AwardResult& award)
{
    if (m_ports.presentAward) {
        m_ports.presentAward(award);
        return;
    }
    presentAward(this, m_container->read(soundServiceProvider), award);
}

} // namespace tandrel
