#include "features/todos/presentation/todo_list_controller.h"

#include "core/detach.h"
#include "core/core_providers.h"
#include "core/services/sound_service.h"
#include "core/state/screen_container.h"
#include "data/repositories/v2_repository.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/detail/todo_award.h"
#include "features/todos/presentation/menu/todo_deletion.h"
#include "features/todos/presentation/todo_list_rules.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <algorithm>

namespace tandrel {

namespace {

// The colour of a task added through the quick-add field, 0xFFFF7A6B, as decimal ARGB text.
const QString kQuickAddColor = QString::number(0xFFFF7A6Bu);

} // namespace

// Left without a container; componentComplete looks one up after QML has finished building the
// object.
TodoListController::TodoListController(QObject* parent) : QObject(parent) { }

TodoListController::TodoListController(state::Container& container, NeoSnackQueue* messenger, Ports ports,
    QObject* parent)
    : QObject(parent), m_container(&container), m_messenger(messenger), m_ports(std::move(ports))
{
    // The container is already known here, so the subscriptions start at once and
    // componentComplete skips its lookup.
    start();
}

void TodoListController::componentComplete()
{
    // Already started through the test constructor, so subscribing again is avoided.
    if (m_container != nullptr)
        return;
    m_container = requireScreenContainer(this);
    // With no screen container above this object nothing starts, and the actions that check
    // m_container do nothing.
    if (m_container == nullptr)
        return;
    start();
}

void TodoListController::start()
{
    // The old and new states are ignored because _sync reads the provider afresh.
    m_todosSubscription = m_container->listen(todosProvider, [this](const TodosState&, const TodosState&) { _sync(); });
    m_pendingSubscription =
        m_container->listen(emojiPendingProvider, [this](const QSet<qint64>&, const QSet<qint64>& pending) {
            // The done model is never given the pending set, so only open rows can show it.
            m_now.setPending(pending);
            m_later.setPending(pending);
        });
    // The current values are applied here, so the models start filled instead of waiting for the
    // first change.
    const QSet<qint64>& pending = m_container->read(emojiPendingProvider);
    m_now.setPending(pending);
    m_later.setPending(pending);
    _sync();
}

void TodoListController::_sync()
{
    const TodosState& state = m_container->read(todosProvider);
    // One clock reading is shared by all three sections, so labels built in the same sync agree.
    const QDateTime now = m_container->read(clockProvider)();
    m_now.setTodos(sectionTodos(state.todos, TodoSection::Now), now);
    m_later.setTodos(sectionTodos(state.todos, TodoSection::Later), now);
    m_done.setTodos(sectionTodos(state.todos, TodoSection::Done), now);
    m_loading = state.loading;
    m_offline = state.lastError.has_value();
    m_empty = state.todos.isEmpty();

    // A checked task that left the open sections (deleted, completed) is no longer selected.
    QSet<qint64> stillOpen;
    // Done is left out, so completing a checked task also unchecks it: with {3, 7} checked and 7
    // completed, stillOpen is {3} and checkedChanged fires.
    for (const TodoSectionModel* section : {&m_now, &m_later}) {
        for (const Todo& todo : section->todos()) {
            if (todo.id() && m_checked.contains(*todo.id()))
                stillOpen.insert(*todo.id());
        }
    }
    if (stillOpen != m_checked)
        _setChecked(std::move(stillOpen));

    if (m_splitMode) {
        // Only in split mode does the selection follow the data. A vanished selection moves to the
        // first open task, or to none.
        const std::optional<qint64> kept = keptSelection(state.todos, m_selectedId);
        if (kept != m_selectedId) {
            m_selectedId = kept;
            emit selectedIdChanged();
        }
    }
    // Emitted on every sync, changed or not, so QML rereads loading, offline, showEmpty and
    // canOrganise.
    emit listChanged();
}

bool TodoListController::canOrganise() const
{
    return showsOrganiseActions(m_now.count(), m_later.count());
}

void TodoListController::toggleOrganising()
{
    // Both directions clear the checks. The expanded state is re-sent because laterOpen depends on
    // organising.
    m_organising = !m_organising;
    _setChecked({});
    emit organisingChanged();
    _expandedChanged();
}

void TodoListController::toggleChecked(qint64 id)
{
    if (!m_organising)
        return;
    QSet<qint64> next = m_checked;
    // remove reports whether the id was there, so a second tap on the same row unchecks it.
    if (!next.remove(id))
        next.insert(id);
    _setChecked(std::move(next));
}

void TodoListController::_setChecked(QSet<qint64> ids)
{
    // An equal set emits nothing, which lets _sync call this on every change.
    if (ids == m_checked)
        return;
    m_checked = std::move(ids);
    m_now.setChecked(m_checked);
    m_later.setChecked(m_checked);
    emit checkedChanged();
}

void TodoListController::toggleLaterExpanded()
{
    // While organising, the later rows are forced open and their header ignores taps.
    if (m_organising)
        return;
    m_laterExpanded = !m_laterExpanded;
    _expandedChanged();
}

void TodoListController::toggleDoneExpanded()
{
    m_doneExpanded = !m_doneExpanded;
    _expandedChanged();
}

void TodoListController::_expandedChanged()
{
    m_list.setOpen(TodoListModel::Later, laterOpen());
    m_list.setOpen(TodoListModel::Done, m_doneExpanded);
    emit expandedChanged();
}

void TodoListController::moveRow(int section, int from, int to)
{
    // A drop at the same row sends no reorder.
    if (m_container == nullptr || from == to)
        return;
    // Any section other than 0 is read as later.
    const TodoSectionModel& model = section == 0 ? m_now : m_later;
    QHash<qint64, qint64> indexes = reorderedIndexes(model.todos(), from, to);
    // reorderedIndexes answers empty for out-of-range rows, and then nothing is sent.
    if (!indexes.isEmpty())
        detach(m_container->notifier(todosProvider)->reorder(std::move(indexes)));
}

void TodoListController::dropRow(int listRow, int rows)
{
    const TodoListModel::Place from = m_list.place(listRow);
    // Headers, rows past the end (place answers sectionRow -1) and completed rows cannot be
    // dragged.
    if (from.sectionRow < 0 || from.section == TodoListModel::Done)
        return;
    const int last = (from.section == TodoListModel::Now ? m_now : m_later).count() - 1;
    // Now and Later are 0 and 1, matching moveRow's convention. A later row 1 of 4 dragged 5 down
    // lands at 3.
    moveRow(from.section, from.sectionRow, std::clamp(from.sectionRow + rows, 0, last));
}

void TodoListController::swipe(qint64 id, bool towardsEnd)
{
    // this is the context, so swipeDecided is not emitted once the controller is gone.
    QCoro::connect(_swipe(id, towardsEnd), this, [this, id](bool accepted) { emit swipeDecided(id, accepted); });
}

QCoro::Task<bool> TodoListController::_swipe(qint64 id, bool towardsEnd)
{
    // A refused swipe answers false, letting the row spring back.
    if (m_container == nullptr || m_organising)
        co_return false;
    const QList<Todo>& todos = m_container->read(todosProvider).todos;
    const auto found = std::find_if(todos.begin(), todos.end(), [&](const Todo& t) { return t.id() == id; });
    if (found == todos.end() || found->completeTime())
        co_return false;
    // Copied before any await, because the provider's list may change while the coroutine is
    // suspended.
    const Todo todo = *found;
    if (towardsEnd)
        co_return co_await _completeTodoFlow(todo);

    QPointer<TodoListController> self(this);
    // Flips the task between now and later through an optimistic update. The failure snack needs
    // the controller still alive.
    const bool moved = co_await m_container->notifier(todosProvider)->updateOptimistic(withPlacementToggled(todo));
    if (!moved && self)
        _snack(QStringLiteral("推迟没成功"), QStringLiteral("已放回原位"), true);
    co_return moved;
}

QCoro::Task<bool> TodoListController::_completeTodoFlow(Todo todo)
{
    // An injected port replaces the whole completion flow.
    if (m_ports.completeTodoFlow)
        co_return co_await m_ports.completeTodoFlow(std::move(todo));
    QPointer<TodoListController> self(this);
    CompletionScreen screen;
    screen.context = this;
    screen.messenger = messenger();
    // The callback holds a QPointer, so an award arriving after the controller is destroyed is
    // dropped.
    screen.presentAward = [self](const AwardResult& award) {
        if (self)
            self->_presentAward(award);
    };
    co_return co_await completeTodoFlow(*m_container, std::move(todo), std::move(screen));
}

void TodoListController::_presentAward(const AwardResult& award)
{
    if (m_ports.presentAward)
        m_ports.presentAward(award);
    else
        presentAward(this, m_container->read(soundServiceProvider), award);
}

void TodoListController::deleteChecked()
{
    detach(_deleteChecked());
}

QCoro::Task<void> TodoListController::_deleteChecked()
{
    if (m_container == nullptr)
        co_return;
    // Collected from now, then later, before the checks are cleared. Checked ids no longer in
    // those sections are skipped.
    const QList<Todo> picked = checkedTodos(m_now.todos(), m_later.todos(), m_checked);
    // Cleared even when nothing was picked.
    _setChecked({});
    if (picked.isEmpty())
        co_return;
    co_await deleteTodosWithUndo(m_container->notifier(todosProvider), messenger(), picked);
}

void TodoListController::retry()
{
    // Unlike refresh, no signal reports when this fetch ends.
    if (m_container != nullptr)
        detach(m_container->notifier(todosProvider)->fetchAllTodos());
}

void TodoListController::refresh()
{
    if (m_container == nullptr)
        return;
    // refreshed fires when the fetch finishes, whatever its result.
    QCoro::connect(m_container->notifier(todosProvider)->fetchAllTodos(), this, [this] { emit refreshed(); });
}

void TodoListController::submitQuickAdd(const QString& text)
{
    // The result is dropped; QML learns the outcome from quickAddFinished.
    QCoro::connect(_submitQuickAdd(text), this, [](bool) { });
}

QCoro::Task<bool> TodoListController::_submitQuickAdd(QString text)
{
    // One line in, one task out, even when a line break was pasted.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // For example, "  buy\nmilk " becomes "buy milk".
    text = text.trimmed();
    // m_adding refuses a second Enter while a save runs. Refused submissions emit no
    // quickAddFinished.
    if (m_container == nullptr || text.isEmpty() || m_adding)
        co_return false;
    m_adding = true;
    emit addingChanged();

    QPointer<TodoListController> self(this);
    auto notifier = m_container->notifier(todosProvider);
    const bool ok = co_await notifier->addTodo(kQuickAddColor, text);
    // If the controller died during the save, no member or signal is touched.
    if (!self)
        co_return ok;
    m_adding = false;
    emit addingChanged();
    // The field clears and takes the focus back before the snack and the award show.
    emit quickAddFinished(ok);
    if (ok) {
        _snack(QStringLiteral("已添加"), QString(), false, true);
        // An award is looked up only after a successful create.
        if (const std::optional<AwardResult> award = notifier->lastCreateAward())
            _presentAward(*award);
    } else {
        _snack(QStringLiteral("保存失败"), QStringLiteral("请检查网络后重试"), true);
    }
    co_return ok;
}

void TodoListController::setWidth(double width)
{
    // The hysteresis lives in nextSplitMode: split mode is entered at 1024 and left below 1000.
    const bool split = nextSplitMode(m_splitMode, width);
    if (split == m_splitMode)
        return;
    m_splitMode = split;
    emit splitModeChanged();
    const std::optional<qint64> selected =
        split && m_container ? keptSelection(m_container->read(todosProvider).todos, m_selectedId) : std::nullopt;
    if (selected != m_selectedId) {
        m_selectedId = selected;
        emit selectedIdChanged();
    }
}

void TodoListController::select(qint64 id)
{
    // The id is not checked against the tasks.
    if (m_selectedId == id)
        return;
    m_selectedId = id;
    emit selectedIdChanged();
}

void TodoListController::_snack(const QString& title, const QString& message, bool isError, bool isSuccess)
{
    showNeoSnack(messenger(), title, message, {std::nullopt, isError, isSuccess});
}

NeoSnackQueue* TodoListController::messenger()
{
    // The injected messenger wins while it lives, since its QPointer nulls on destruction.
    // Otherwise the host is found from this object.
    return m_messenger ? m_messenger.data() : neoSnackHostOf(this);
}

} // namespace tandrel
