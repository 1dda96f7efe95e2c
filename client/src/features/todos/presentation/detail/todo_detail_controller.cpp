#include "features/todos/presentation/detail/todo_detail_controller.h"

#include "core/detach.h"
#include "core/services/ai_service.h"
#include "core/services/sound_service.h"
#include "core/state/screen_container.h"
#include "features/todos/application/ai_processing_notifier.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/subtask_tree.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/detail/todo_award.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/neo_dialogs.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace tandrel {

namespace {

Q_LOGGING_CATEGORY(lcTodoDetail, "tandrel.todos.detail")

// The back button clears the focus task once the page has gone.
constexpr int kClearFocusDelayMs = 150;

QList<Subtask> topLevel(const Todo& todo)
{
    // A task that has no steps list gives an empty list.
    return todo.subtasks().value_or(QList<Subtask>());
}

// The removed steps back at their former positions, in ascending order, each clamped to the list as it is
// by then, so that steps added or removed meanwhile stay.
QList<Subtask> withStepsRestored(QList<Subtask> steps, const QList<QPair<int, Subtask>>& removed)
{
    // Ascending order makes earlier inserts restore the indexes that later ones expect. For
    // example, if positions 1 and 3 were removed from [a,b,c,d,e], leaving [a,c,e], then b goes in
    // at 1 and d at 3, giving [a,b,c,d,e]. If the list has shrunk to [a] meanwhile, position 3
    // clamps to the end.
    for (const auto& [position, step] : removed)
        steps.insert(std::clamp<qsizetype>(position, 0, steps.size()), step);
    return steps;
}

} // namespace

TodoDetailController::TodoDetailController(QObject* parent) : QObject(parent) { }

TodoDetailController::TodoDetailController(state::Container& container, NeoSnackQueue* messenger, Ports ports,
    QObject* parent)
    : QObject(parent), m_container(&container), m_messenger(messenger), m_ports(std::move(ports))
{
    // This constructor already has a container, so it starts at once, and componentComplete then
    // returns early.
    start();
}

void TodoDetailController::componentComplete()
{
    if (m_container != nullptr)
        return;
    // When no container is found the controller stays inert, and the operations that need the
    // container return early.
    m_container = requireScreenContainer(this);
    if (m_container == nullptr)
        return;
    start();
}

void TodoDetailController::start()
{
    // Any change to the task list, including changes to other tasks, triggers a re-sync.
    m_todosSubscription = m_container->listen(todosProvider, [this](const TodosState&, const TodosState&) { _sync(); });
    m_aiSubscription = m_container->listen(aiProcessingProvider, [this](const bool&, const bool& running) {
        if (running == m_aiProcessing)
            return;
        m_aiProcessing = running;
        emit aiProcessingChanged();
    });
    // The current value seeds the field, and the listener above keeps it current afterwards.
    m_aiProcessing = m_container->read(aiProcessingProvider);
    m_pointsSubscription = m_container->listen(pointsProvider, [this](const qint64&, const qint64& points) {
        m_points = points;
        emit pointsChanged();
    });
    m_points = m_container->read(pointsProvider);
    _sync();
}

// Switching tasks resets the per-task state first: the AI failure flag, organise mode and the
// selection.
void TodoDetailController::setTodoId(qint64 id)
{
    if (id == m_todoId)
        return;
    m_todoId = id;
    _setAiFailed(false);
    if (m_organising) {
        m_organising = false;
        emit organisingChanged();
    }
    _setSelected({});
    emit todoIdChanged();
    // Before a container exists only the id is stored; start syncs later.
    if (m_container != nullptr)
        _sync();
}

void TodoDetailController::setCloseOnComplete(bool close)
{
    if (close == m_closeOnComplete)
        return;
    m_closeOnComplete = close;
    emit closeOnCompleteChanged();
}

void TodoDetailController::_sync()
{
    // Captured before the re-read so that organisingChanged also fires when canOrganise flips,
    // since selecting depends on it.
    const bool couldOrganise = canOrganise();
    // A negative id shows no task.
    m_todo = m_todoId >= 0 ? findTodo(m_container->read(todosProvider).todos, m_todoId) : std::nullopt;
    m_steps.setSteps(m_todo ? topLevel(*m_todo) : QList<Subtask>());

    QSet<int> kept;
    // Positions beyond the new step count are dropped; for example, a selection of {0, 4} with 3
    // steps keeps {0}.
    for (const int position : std::as_const(m_selected)) {
        if (position < totalSteps())
            kept.insert(position);
    }
    _setSelected(std::move(kept));
    // Emitted on every sync, even when this task did not change.
    emit todoChanged();
    if (couldOrganise != canOrganise())
        emit organisingChanged();
}

QString TodoDetailController::name() const
{
    return m_todo ? m_todo->name().value_or(QString()) : QString();
}

QString TodoDetailController::notes() const
{
    return m_todo ? m_todo->content().value_or(QString()).trimmed() : QString();
}

QColor TodoDetailController::color() const
{
    return colorFromString(m_todo ? m_todo->color() : std::nullopt);
}

int TodoDetailController::doneSteps() const
{
    const QList<Subtask>& steps = m_steps.steps();
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const Subtask& s) { return s.isComplete(); }));
}

double TodoDetailController::progress() const
{
    // For example, 2 of 5 steps done gives 0.4.
    return totalSteps() == 0 ? 0.0 : static_cast<double>(doneSteps()) / totalSteps();
}

void TodoDetailController::toggleOrganising()
{
    m_organising = !m_organising;
    _setSelected({});
    emit organisingChanged();
}

void TodoDetailController::toggleSelected(int position)
{
    // Ignored unless organise mode is on with at least two steps and the position is in range.
    if (!selecting() || position < 0 || position >= totalSteps())
        return;
    QSet<int> next = m_selected;
    // remove returns false when the position is absent, so the position flips either way.
    if (!next.remove(position))
        next.insert(position);
    _setSelected(std::move(next));
}

void TodoDetailController::_setSelected(QSet<int> positions)
{
    // An equal set skips both the model update and the signal.
    if (positions == m_selected)
        return;
    m_selected = std::move(positions);
    m_steps.setSelected(m_selected);
    emit selectionChanged();
}

void TodoDetailController::toggleStep(int position)
{
    detach(_toggle(position));
}

QCoro::Task<void> TodoDetailController::_toggle(int position)
{
    if (m_container == nullptr || !m_todo)
        co_return;
    // A snapshot, because m_todo can be replaced by a sync during the awaits below.
    const Todo task = *m_todo;
    QList<Subtask> steps = topLevel(task);
    if (position < 0 || position >= steps.size())
        co_return;
    auto notifier = m_container->notifier(todosProvider);
    const QPointer<TodoDetailController> self(this);
    const QPointer<NeoSnackQueue> host = messenger();

    // Reopening only clears the step's flag and the task's completeTime and saves the task through
    // update; no award follows.
    if (steps.at(position).isComplete()) {
        // Reopened here only; the points it earned stay.
        steps[position] = steps.at(position).copyWith(false);
        const Todo reopened = task.copyWith({.subtasks = steps, .completeTime = std::nullopt});
        co_await notifier->update(reopened);
        co_return;
    }
    // The pane finds its task by id, so the task here always has one.
    try {
        std::optional<qint64> stepId = steps.at(position).id();
        Todo target = task;
        // A step without an id is saved first. The step at the same position in the saved task
        // supplies the id, and a failed save or a missing step ends the call silently.
        if (!stepId) {
            // The service numbers the step when the task is saved.
            const std::optional<Todo> saved = co_await notifier->updateAndReturn(task);
            if (!saved)
                co_return;
            const QList<Subtask> savedSteps = topLevel(*saved);
            if (position >= savedSteps.size() || !savedSteps.at(position).id())
                co_return;
            stepId = savedSteps.at(position).id();
            target = *saved;
        }
        const CompleteTodoResult result = co_await notifier->completeSubtaskV2(target, *stepId);
        // The award is shown only while the controller still exists.
        if (self)
            self->_presentAward(result.award);
        co_return;
    } catch (const std::exception& error) {
        qCWarning(lcTodoDetail) << "complete step:" << error.what();
    }
    if (self)
        showNeoSnack(host, QStringLiteral("完成失败"), QStringLiteral("请检查网络后重试"), {std::nullopt, true});
}

void TodoDetailController::deleteSelected()
{
    detach(_deleteCheckedSteps());
}

QCoro::Task<void> TodoDetailController::_deleteCheckedSteps()
{
    // The task id is required because the staged update is committed or reverted by that id.
    if (m_container == nullptr || !m_todo || !m_todo->id() || m_selected.isEmpty())
        co_return;
    const Todo task = *m_todo;
    const qint64 id = *task.id();
    const QList<Subtask> steps = topLevel(task);
    QList<QPair<int, Subtask>> removed;
    QList<Subtask> kept;
    // One pass splits the steps, and removed keeps the original positions in ascending order,
    // which withStepsRestored relies on.
    for (qsizetype position = 0; position < steps.size(); ++position) {
        if (m_selected.contains(static_cast<int>(position)))
            removed.append({static_cast<int>(position), steps.at(position)});
        else
            kept.append(steps.at(position));
    }
    if (removed.isEmpty())
        co_return;

    auto notifier = m_container->notifier(todosProvider);
    const QPointer<NeoSnackQueue> host = messenger();
    // Staging makes the list show the deletion at once; committing it is left until the snack has
    // closed.
    notifier->stageUpdate(task, task.copyWith({.subtasks = kept}));
    // The selection is cleared because its positions referred to the longer list.
    _setSelected({});

    const QString message = removed.size() == 1 ? QStringLiteral("已删除步骤")
                                                : QStringLiteral("已删除 %1 个步骤").arg(removed.size());
    // The undo protocol awaited inline, as the task list does: GCC 12 destroys runWithUndo's by-value
    // parameters twice.
    NeoSnackController* snack = showNeoSnack(host, QString(), message, {QStringLiteral("撤销"), false, false});
    // Without a snack host no undo can be chosen, so the deletion goes straight to commit; any
    // close reason other than Action also commits.
    NeoSnackClose::Reason reason = NeoSnackClose::Remove;
    if (snack)
        reason = co_await snack->closedReason();
    if (reason == NeoSnackClose::Action) {
        // Undo puts the removed steps back into the task as it is now, rather than into the
        // snapshot, so later edits stay.
        notifier->revertStagedPart(id, [removed](const Todo& now) {
            return now.copyWith({.subtasks = withStepsRestored(topLevel(now), removed)});
        });
        co_return;
    }
    const bool committed = co_await notifier->commitStagedUpdate(id);
    if (!committed)
        showNeoSnack(host, QStringLiteral("删除没成功"), QStringLiteral("已恢复"), {std::nullopt, true});
}

void TodoDetailController::moveStep(int from, int to)
{
    // Dropping a row onto its own position does nothing.
    if (m_container == nullptr || !m_todo || from == to)
        return;
    const Todo task = *m_todo;
    // The selection is cleared because reordering shifts the positions.
    _setSelected({});
    detach(m_container->notifier(todosProvider)->update(task.copyWith({.subtasks = reorderSubtasks(topLevel(task), from, to)})));
}

void TodoDetailController::decompose()
{
    detach(_decompose());
}

QCoro::Task<void> TodoDetailController::_decompose()
{
    if (m_container == nullptr || !m_todo)
        co_return;
    const Todo task = *m_todo;
    auto notifier = m_container->notifier(todosProvider);
    auto processing = m_container->notifier(aiProcessingProvider);
    const std::shared_ptr<AiService> ai = m_container->read(aiServiceProvider);
    const QPointer<TodoDetailController> self(this);

    // The flag lives in a shared provider, so other screens also see a breakdown running;
    // exceptions are caught, so the reset below always runs.
    processing->setState(true);
    m_streamText.clear();
    emit streamTextChanged();
    _setAiFailed(false);

    // Chunks can arrive after the controller is gone, so the handler checks self before appending.
    const AiChunkHandler onChunk = [self](const QString& piece) {
        if (!self)
            return;
        self->m_streamText += piece;
        emit self->streamTextChanged();
    };
    // failed stays true for an empty answer, a failed save or a thrown exception; only a non-empty
    // list that was saved clears it.
    bool failed = true;
    try {
        const QList<Subtask> found = co_await ai->decompose(task, onChunk);
        if (!found.isEmpty()) {
            // The task as the list holds it now: an edit made while the answer streamed stays.
            const Todo current = findTodo(notifier->state().todos, task.id()).value_or(task);
            const Todo withSteps = current.copyWith({.subtasks = found});
            const bool saved = co_await notifier->update(withSteps);
            failed = !saved;
        }
    } catch (const std::exception& error) {
        qCWarning(lcTodoDetail) << "decompose:" << error.what();
    }
    processing->setState(false);
    if (self)
        self->_setAiFailed(failed);
}

void TodoDetailController::_setAiFailed(bool failed)
{
    if (failed == m_aiFailed)
        return;
    m_aiFailed = failed;
    emit aiFailedChanged();
}

void TodoDetailController::completeTask()
{
    detach(_completeTask());
}

QCoro::Task<bool> TodoDetailController::_completeTask()
{
    // m_completing stops a second tap from starting a parallel completion.
    if (m_container == nullptr || !m_todo || m_completing)
        co_return false;
    const QPointer<TodoDetailController> self(this);
    const QList<Subtask>& steps = m_steps.steps();
    const auto open = std::count_if(steps.begin(), steps.end(), [](const Subtask& s) { return !s.isComplete(); });
    if (open > 0) {
        const QString title = QStringLiteral("还有 %1 个步骤没做完").arg(open);
        const QString message = QStringLiteral("直接完成整个任务？未完成的步骤不单独计分。");
        bool confirmed = false;
        // The confirm port replaces the dialog when it is set.
        if (m_ports.confirm) {
            confirmed = co_await m_ports.confirm(title, message);
        } else {
            NeoConfirmOptions options;
            options.cancelLabel = QStringLiteral("继续做步骤");
            const QString confirmLabel = QStringLiteral("直接完成");
            confirmed = co_await showNeoConfirm(this, title, message, confirmLabel, options);
        }
        // Checked again after the dialog, since the controller, the task or the completing flag
        // may have changed while it was open.
        if (!confirmed || !self || !m_todo || m_completing)
            co_return false;
    }

    // Read after the dialog, so the latest task is sent.
    const Todo task = *m_todo;
    _setCompleting(true);
    CompletionScreen screen;
    // context is a QPointer, so completeTodoFlow sees null once the controller is destroyed and
    // skips the award and the snack.
    screen.context = this;
    screen.messenger = messenger();
    screen.presentAward = [self](const AwardResult& award) {
        if (self)
            self->_presentAward(award);
    };
    // closePage is otherwise left empty, and completeTodoFlow then keeps the page open.
    if (m_closeOnComplete) {
        screen.closePage = [self] {
            if (self)
                emit self->closeRequested();
        };
    }
    const bool completed = co_await completeTodoFlow(*m_container, task, std::move(screen));
    if (self)
        self->_setCompleting(false);
    co_return completed;
}

void TodoDetailController::_setCompleting(bool completing)
{
    if (completing == m_completing)
        return;
    m_completing = completing;
    emit completingChanged();
}

void TodoDetailController::_presentAward(const AwardResult& award)
{
    if (m_ports.presentAward)
        m_ports.presentAward(award);
    else
        presentAward(this, m_container->read(soundServiceProvider), award);
}

void TodoDetailController::clearFocusSoon()
{
    if (m_container == nullptr)
        return;
    auto focus = m_container->notifier(focusTodoProvider);
    // Parented to qApp and capturing only the notifier, the timer still fires after the page and
    // this controller are gone.
    QTimer::singleShot(kClearFocusDelayMs, qApp, [focus] { detach(focus->setFocus(-1)); });
}

NeoSnackQueue* TodoDetailController::messenger()
{
    // The explicit messenger is used while it is alive; otherwise the snack host is looked up from
    // this object.
    return m_messenger ? m_messenger.data() : neoSnackHostOf(this);
}

} // namespace tandrel
