/*
 * Holds the task list and carries every change to it: loading the bundle from the service or the
 * local cache, saving edits, staging edits that wait for a commit or an undo, and creating,
 * reordering, reopening and completing tasks. Each change sets the list state, before or after the
 * service answers, and pushes the list to the home widget through the cache repository. Loading a
 * bundle also fills the user, balance, rewards, focus and tips holders. Staged edits stay in
 * m_stagedUpdates and m_stagedDeletes until committed, flushed or undone, and _withStagedEdits
 * lays them over every loaded list.
 */
#include "features/todos/application/todos_notifier.h"

#include "core/app_messages.h"
#include "core/core_providers.h"
#include "core/services/ai_service.h"
#include "core/state/container.h"
#include "data/repositories/todo_cache_repository.h"
#include "data/repositories/todo_repository.h"
#include "data/repositories/v2_repository.h"
#include "features/rewards/application/reward_items_notifier.h"
#include "features/rewards/application/reward_pool_notifier.h"
#include "features/settings/application/settings_notifier.h"
#include "features/tips/application/tips_state_notifier.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/server_clock.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_logging.h"
#include "features/user/application/current_user.h"
#include "features/user/application/signed_in_name.h"

#include <QRegularExpression>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

// Recorded as lastError whenever the bundle cannot be fetched.
const QString kOffline = u"offline"_s;
// Burst lifetimes in frames: a whole task gets the longest, a step or a creation a shorter one.
constexpr int kCompleteTaskConfettiTicks = 300;
constexpr int kCompleteStepConfettiTicks = 100;
constexpr int kCreateConfettiTicks = 100;
// v2 answers count whole points; the balance is kept in hundredths.
constexpr qint64 kHundredths = 100;

// The fields the service may leave out of its answer, taken from the version we had.
Todo withLocalFallbacks(const Todo& answered, const Todo& local)
{
    // Each field comes from the answer when it has a value, otherwise from the local task; for
    // example, an answer without color keeps the color shown before.
    return answered.copyWith({
        .level = answered.level() ? answered.level() : local.level(),
        .owner = answered.owner() ? answered.owner() : local.owner(),
        .color = answered.color() ? answered.color() : local.color(),
        .templateId = answered.templateId() ? answered.templateId() : local.templateId(),
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------- loading

QString TodosNotifier::todayKey() const
{
    // The local calendar day as yyyyMMdd: converting to local time first means that at 01:00 local
    // time in a zone ahead of UTC the key is the local day, not the UTC day before.
    return container().read(clockProvider)().toLocalTime().date().toString(u"yyyyMMdd"_s);
}

// The same as _commit without waiting for the home widget, so code that cannot suspend can use it.
void TodosNotifier::replaceAll(QList<Todo> todos)
{
    setState(state().copyWith({.todos = todos}));
    container().read(todoCacheRepositoryProvider)->updateHomeWidget(std::move(todos));
}

QCoro::Task<void> TodosNotifier::_commit(QList<Todo> list)
{
    // State is set before the wait, so watchers see the new list before the widget is updated.
    setState(state().copyWith({.todos = list}));
    co_await container().read(todoCacheRepositoryProvider)->updateHomeWidget(std::move(list));
}

QCoro::Task<void> TodosNotifier::fetchAllTodos()
{
    // Holds the notifier alive across the waits below.
    auto self = shared_from_this();
    const Clock clock = container().read(clockProvider);
    const QDateTime started = clock();
    // loading goes true before the request and back to false after it on every path, including an
    // exception.
    setState(state().copyWith({.loading = true}));
    try {
        const std::optional<MyDataResponse> bundle
            = co_await container().read(todoRepositoryProvider)->getMyData(todayKey());
        // An answer that arrives after the notifier was unmounted is not applied.
        if (mounted()) {
            if (!bundle) {
                // A null bundle counts as offline: the error is recorded and a message is shown,
                // while the current list stays as it was.
                setState(state().copyWith({.lastError = kOffline}));
                container().notifier(appMessageProvider)->show(u"提示"_s, u"网络连接失败"_s);
            } else {
                // The bundle is cached before it is applied, so fetchLocal can show it at the next
                // start.
                co_await container().read(todoCacheRepositoryProvider)->save(*bundle);
                if (mounted()) {
                    // The offset is taken between the service's time in the bundle and a clock
                    // reading made after the answer arrived.
                    container().notifier(serverClockProvider)->setState(serverOffsetSeconds(bundle->time(), clock()));
                    co_await _apply(*bundle);
                }
            }
        }
    } catch (const std::exception& error) {
        // Exceptions are only logged at debug level and recorded as offline; the list is kept.
        qCDebug(lcTodos).noquote() << "Error fetching todos: " + QString::fromUtf8(error.what());
        setState(state().copyWith({.lastError = kOffline}));
    }
    setState(state().copyWith({.loading = false}));
    // Measured with the same clock as the start reading, so an injected clock gives consistent
    // timings.
    qCDebug(lcTodos).noquote() << u"fetchAllTodos took %1ms"_s.arg(started.msecsTo(clock()));
}

QCoro::Task<void> TodosNotifier::fetchLocal()
{
    auto self = shared_from_this();
    auto cache = container().read(todoCacheRepositoryProvider);
    // Without a cached bundle the state is left as it is.
    const std::optional<MyDataResponse> bundle = cache->load();
    if (!bundle)
        co_return;
    const std::optional<QString> signedInAs = container().read(signedInNameProvider);
    // With no signed-in name the cached bundle is applied as it is; otherwise a bundle without a
    // user or with another user's name is deleted.
    if (signedInAs && (!bundle->user() || bundle->user()->name() != *signedInAs)) {
        // Left behind by another account on this machine: never shown.
        co_await cache->remove();
        co_return;
    }
    co_await _apply(*bundle);
}

QCoro::Task<void> TodosNotifier::_apply(MyDataResponse bundle)
{
    auto self = shared_from_this();
    // Staged edits are laid over the loaded list, so a pending delete stays hidden and a pending
    // update keeps its unsent form instead of the service's older one.
    const QList<Todo> todos = _withStagedEdits(bundle.items());
    setState(state().copyWith({.todos = todos, .clearError = true}));

    const std::optional<User>& user = bundle.user();
    container().notifier(currentUserProvider)->setState(user);
    // A bundle without a user sets the balance to 0.
    container().notifier(pointsProvider)->set(user ? user->points() : 0);
    container().notifier(rewardItemsProvider)->setAll(bundle.rewardItems());
    // Only the first reward pool is kept; an empty list gives null.
    container().notifier(rewardPoolProvider)->setState(
        bundle.rewardPools().isEmpty() ? std::nullopt : std::optional<RewardPool>(bundle.rewardPools().front()));
    // The focus is replaced only when a user is present: the open task whose id equals the user's
    // focusItemId, else null. It is looked up in the bundle's items, not in the list with staged
    // edits.
    if (user) {
        const auto focus = std::find_if(bundle.items().cbegin(), bundle.items().cend(), [&](const Todo& todo) {
            return todo.id() == user->focusItemId() && !todo.completeTime();
        });
        container().notifier(focusTodoProvider)->setState(
            focus == bundle.items().cend() ? std::nullopt : std::optional<Todo>(*focus));
    }
    // Every load replaces the tips and shows the banner card again; no user gives an empty list.
    container().notifier(tipsStateProvider)->applyFromUser(user ? user->tips() : QList<Tip>());
    co_await container().read(todoCacheRepositoryProvider)->updateHomeWidget(todos);
}

QList<Todo> TodosNotifier::_withStagedEdits(const QList<Todo>& list) const
{
    // Nothing staged: the list is returned unchanged without copying.
    if (m_stagedDeletes.empty() && m_stagedUpdates.empty())
        return list;
    QList<Todo> result;
    result.reserve(list.size());
    for (const Todo& todo : list) {
        // Tasks without id are never staged, so they always pass through.
        if (todo.id() && hasStagedDelete(*todo.id()))
            continue;
        const auto staged = std::find_if(m_stagedUpdates.cbegin(), m_stagedUpdates.cend(),
            [&](const StagedUpdate& entry) { return todo.id() == entry.id; });
        // The staged form takes the place of the loaded one at the loaded position.
        result.append(staged == m_stagedUpdates.cend() ? todo : staged->next);
    }
    return result;
}

QCoro::Task<std::optional<QList<Todo>>> TodosNotifier::getCompleted()
{
    auto self = shared_from_this();
    // Completed tasks are only returned, never put into the state.
    co_return co_await container().read(todoRepositoryProvider)->getCompleted();
}

// ------------------------------------------------------------------------------------------------ edits

bool TodosNotifier::hasStagedUpdate(qint64 id) const
{
    return std::any_of(m_stagedUpdates.cbegin(), m_stagedUpdates.cend(),
        [id](const StagedUpdate& entry) { return entry.id == id; });
}

bool TodosNotifier::hasStagedDelete(qint64 id) const
{
    return std::any_of(m_stagedDeletes.cbegin(), m_stagedDeletes.cend(),
        [id](const StagedDelete& entry) { return entry.id == id; });
}

// Removes the entry and hands it to the caller, so a second take for the same id finds nothing.
std::optional<TodosNotifier::StagedDelete> TodosNotifier::takeStagedDelete(qint64 id)
{
    const auto it = std::find_if(m_stagedDeletes.begin(), m_stagedDeletes.end(),
        [id](const StagedDelete& entry) { return entry.id == id; });
    if (it == m_stagedDeletes.end())
        return std::nullopt;
    StagedDelete entry = std::move(*it);
    m_stagedDeletes.erase(it);
    return entry;
}

std::optional<TodosNotifier::StagedUpdate> TodosNotifier::takeStagedUpdate(qint64 id)
{
    const auto it = std::find_if(m_stagedUpdates.begin(), m_stagedUpdates.end(),
        [id](const StagedUpdate& entry) { return entry.id == id; });
    if (it == m_stagedUpdates.end())
        return std::nullopt;
    StagedUpdate entry = std::move(*it);
    m_stagedUpdates.erase(it);
    return entry;
}

QCoro::Task<std::optional<Todo>> TodosNotifier::_save(Todo todo, std::optional<Todo> previous)
{
    auto self = shared_from_this();
    // Any staged form of this task is discarded, so a later flush does not send an older version
    // over this one.
    if (todo.id())
        takeStagedUpdate(*todo.id());
    // previous defaults to the list's current version; callers that already put the new form into
    // the list pass the one from before.
    if (!previous)
        previous = findTodo(state().todos, todo.id());
    // A reopen is sent only when the earlier version was completed and the new one has no
    // completion time.
    const bool reopen = previous && previous->completeTime() && !todo.completeTime();
    // Blank steps are left out of what is sent; the result carries the steps the service answers
    // with.
    const Todo outgoing = todo.copyWith({.subtasks = dropBlankSubtasks(todo.subtasks().value_or(QList<Subtask>()))});

    std::optional<Todo> stored;
    try {
        stored = co_await container().read(v2RepositoryProvider)->updateTask(outgoing, reopen);
    } catch (const V2ApiException& error) {
        // A service error shows its message only while mounted; the result is null either way.
        if (mounted())
            container().notifier(appMessageProvider)->show(u"保存失败"_s, error.message());
        co_return std::nullopt;
    }
    if (!stored || !mounted())
        co_return std::nullopt;
    // The local sort position wins over the service's.
    co_return withLocalFallbacks(*stored, todo).copyWith({.index = todo.index() ? todo.index() : stored->index()});
}

QCoro::Task<bool> TodosNotifier::update(Todo todo)
{
    auto self = shared_from_this();
    // True exactly when the service answered with a task.
    co_return (co_await updateAndReturn(std::move(todo))).has_value();
}

QCoro::Task<std::optional<Todo>> TodosNotifier::updateAndReturn(Todo todo)
{
    auto self = shared_from_this();
    // Unlike updateOptimistic, the list changes only after the service has answered.
    const std::optional<Todo> stored = co_await _save(std::move(todo));
    if (!stored)
        co_return std::nullopt;
    // Other changes made to the list during the wait are kept; only this task is replaced.
    co_await _commit(replaceById(state().todos, *stored));
    if (mounted())
        _setFocusIfCurrent(*stored);
    co_return stored;
}

QCoro::Task<bool> TodosNotifier::updateOptimistic(Todo todo)
{
    auto self = shared_from_this();
    const QList<Todo> before = state().todos;
    const std::optional<Todo> previous = findTodo(before, todo.id());
    // The edit shows at once; previous is read before that, so _save compares with the version
    // from before the edit, which is how a reopen is recognised.
    replaceAll(replaceById(before, todo));
    const std::optional<Todo> stored = co_await _save(todo, previous);
    // After unmount only the outcome is reported and the state is left alone.
    if (!mounted())
        co_return stored.has_value();
    if (!stored) {
        // The whole list as it was: a change made meanwhile by another operation is undone on screen too,
        // and the next fetch shows the service's truth.
        replaceAll(before);
        co_return false;
    }
    // The answered form replaces the optimistic one, taking in the fields the service filled in.
    replaceAll(replaceById(state().todos, *stored));
    _setFocusIfCurrent(*stored);
    co_return true;
}

void TodosNotifier::stageUpdate(const Todo& previous, const Todo& next)
{
    // A task without id is not on the service and cannot be staged.
    if (!next.id())
        return;
    const qint64 id = *next.id();
    const auto it = std::find_if(m_stagedUpdates.begin(), m_stagedUpdates.end(),
        [id](const StagedUpdate& entry) { return entry.id == id; });
    // Staging the same task again replaces only next: previous stays the form from before the
    // first staged edit, which a failed commit restores.
    if (it == m_stagedUpdates.end())
        m_stagedUpdates.push_back({id, next, previous});
    else
        it->next = next;
    replaceAll(replaceById(state().todos, next));
}

QCoro::Task<bool> TodosNotifier::commitStagedUpdate(qint64 id)
{
    auto self = shared_from_this();
    // Taken out before the first wait, so a second commit or a flush does not send it again.
    const std::optional<StagedUpdate> entry = takeStagedUpdate(id);
    // Nothing staged means nothing to send, which counts as success.
    if (!entry)
        co_return true;
    const bool ok = co_await update(entry->next);
    // On failure the form from before staging comes back on screen; the entry is already gone, so
    // nothing retries it.
    if (!ok && mounted())
        replaceAll(replaceById(state().todos, entry->previous));
    co_return ok;
}

void TodosNotifier::revertStagedPart(qint64 id, const std::function<Todo(const Todo&)>& transform)
{
    const std::optional<Todo> current = findTodo(state().todos, id);
    if (!current)
        return;
    // While an edit for this task is still staged, the correction only replaces its next form and
    // no request is made.
    const Todo corrected = transform(*current);
    if (hasStagedUpdate(id))
        stageUpdate(*current, corrected);
    else
        update(corrected); // already sent: the inverse goes out as a change of its own
}

QCoro::Task<void> TodosNotifier::_sendStagedUpdate(qint64 id)
{
    auto self = shared_from_this();
    // Used before completing, so the service gets the pending edits first.
    if (hasStagedUpdate(id))
        co_await commitStagedUpdate(id);
}

void TodosNotifier::stageDelete(const Todo& todo)
{
    if (!todo.id())
        return;
    const qint64 id = *todo.id();
    // A pending update is dropped, since the task is going away.
    takeStagedUpdate(id);
    const QList<Todo>& todos = state().todos;
    const qsizetype index = indexOfTodo(todos, id);
    // A task no longer in the list has nothing to stage.
    if (index < 0)
        return;
    // Position and task are kept so an undo or a refused delete puts it back where it was.
    m_stagedDeletes.push_back({id, index, todos[index]});
    QList<Todo> rest = todos;
    rest.removeAt(index);
    replaceAll(std::move(rest));
}

QCoro::Task<bool> TodosNotifier::commitStagedDelete(qint64 id)
{
    auto self = shared_from_this();
    // Taken out before the first wait, so a second commit or a flush does not delete it twice.
    const std::optional<StagedDelete> entry = takeStagedDelete(id);
    if (!entry)
        co_return true;
    const bool ok = co_await container().read(todoRepositoryProvider)->deleteTodo(id);
    if (!mounted())
        co_return ok;
    if (!ok) {
        // The service refused: the task comes back at its old position.
        _restoreDeleted(entry->todo, entry->index);
        co_return false;
    }
    // Removed again from the list as it is now, because the entry was taken out before the wait
    // and a load during the wait would have shown the task again.
    co_await _commit(removeById(state().todos, id));
    // The focus is cleared when it pointed at the deleted task.
    if (mounted())
        _clearFocus(id);
    co_return true;
}

void TodosNotifier::undoStagedDelete(qint64 id)
{
    if (const std::optional<StagedDelete> entry = takeStagedDelete(id))
        _restoreDeleted(entry->todo, entry->index);
}

void TodosNotifier::_restoreDeleted(const Todo& todo, qsizetype index)
{
    QList<Todo> todos = state().todos;
    // Already in the list, for example after a load: it is not inserted twice.
    if (indexOfTodo(todos, todo.id()) >= 0)
        return;
    // The list may have shrunk meanwhile; for example, position 5 in a list now of 3 puts the task
    // last.
    todos.insert(std::clamp<qsizetype>(index, 0, todos.size()), todo);
    replaceAll(std::move(todos));
}

QCoro::Task<void> TodosNotifier::flushPendingEdits()
{
    auto self = shared_from_this();
    // Ids are copied first because each commit erases its entry from the vector that would
    // otherwise be iterated.
    std::vector<qint64> deletes;
    for (const StagedDelete& entry : m_stagedDeletes)
        deletes.push_back(entry.id);
    // Deletes go before updates, one commit at a time.
    for (const qint64 id : deletes) {
        // Stops once unmounted, leaving the remaining edits staged.
        if (!mounted())
            co_return;
        co_await commitStagedDelete(id);
    }
    std::vector<qint64> updates;
    for (const StagedUpdate& entry : m_stagedUpdates)
        updates.push_back(entry.id);
    for (const qint64 id : updates) {
        if (!mounted())
            co_return;
        co_await commitStagedUpdate(id);
    }
}

QCoro::Task<bool> TodosNotifier::reorder(QHash<qint64, qint64> positions)
{
    auto self = shared_from_this();
    // Only tasks named in positions get a new index; the order of the list itself is not changed
    // here.
    QList<Todo> todos = state().todos;
    for (Todo& todo : todos) {
        if (todo.id() && positions.contains(*todo.id()))
            todo = todo.copyWith({.index = positions.value(*todo.id())});
    }
    // The new indexes are committed before the request and are not undone when it returns false.
    co_await _commit(std::move(todos));
    co_return co_await container().read(todoRepositoryProvider)->updateIndex(positions);
}

QCoro::Task<bool> TodosNotifier::reopen(Todo todo)
{
    auto self = shared_from_this();
    // The passed task is given as previous, so a completed task sent without completion time goes
    // out as a reopen.
    const std::optional<Todo> stored = co_await _save(todo.copyWith({.completeTime = std::nullopt}), todo);
    if (!stored)
        co_return false;
    QList<Todo> todos = state().todos;
    if (indexOfTodo(todos, stored->id()) >= 0)
        todos = replaceById(todos, *stored);
    else
        todos.append(*stored); // reopened from the completed list: it comes back into the list
    co_await _commit(std::move(todos));
    if (mounted())
        _setFocusIfCurrent(*stored);
    co_return true;
}

QCoro::Task<bool> TodosNotifier::addTodo(QString color, QString text)
{
    auto self = shared_from_this();
    // Blank text creates nothing and returns false.
    if (text.trimmed().isEmpty())
        co_return false;
    // New tasks all get one above the highest index present; indexes 3 and 7 give 8, and an empty
    // list or only null indexes give 1.
    qint64 top = 0;
    for (const Todo& todo : state().todos)
        top = std::max(top, todo.index().value_or(0));
    const QDateTime now = container().read(clockProvider)();

    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QList<Todo> fresh;
    // One task per non-blank trimmed line; text with two names and a blank line between them gives
    // two tasks.
    for (const QString& line : text.split(lineBreak)) {
        const QString name = line.trimmed();
        if (name.isEmpty())
            continue;
        fresh.append(Todo({
            .name = name,
            .content = QString(u""_s),
            .level = 1,
            .createTime = now,
            .status = 0,
            .index = top + 1,
            .color = color,
            .isDaily = false,
        }));
    }
    if (fresh.isEmpty())
        co_return false;

    // The emoji request runs while the tasks are created; its answer is applied once they have ids.
    QCoro::Task<QList<Todo>> emojis = container().read(aiServiceProvider)->applyTodoEmojiAndLevel(fresh);
    const std::optional<QList<Todo>> created = co_await createAndReturn(fresh);
    // When creation fails the AI answer is never applied.
    if (!created)
        co_return false;
    // Not awaited: addTodo returns once the tasks exist and the names change later.
    _applyEmojiLater(*created, std::move(emojis));
    co_return true;
}

QCoro::Task<std::optional<QList<Todo>>> TodosNotifier::createAndReturn(QList<Todo> todos)
{
    auto self = shared_from_this();
    // An earlier creation's award is cleared, so a caller reads only this one's or none.
    m_lastCreateAward.reset();
    const qint64 before = container().read(pointsProvider);
    const std::optional<V2CreateResult> result = co_await container().read(v2RepositoryProvider)->createTasks(todos);
    if (!result || !mounted())
        co_return std::nullopt;

    QList<Todo> created;
    created.reserve(result->items.size());
    for (qsizetype i = 0; i < result->items.size(); ++i) {
        const Todo& answered = result->items[i];
        // Answer entries beyond the request are taken as they are.
        if (i >= todos.size()) {
            created.append(answered);
            continue;
        }
        const Todo& requested = todos[i];
        // Matched to the request by position: the request's index wins, and its level fills in
        // when the answer has none.
        created.append(answered.copyWith({
            .level = answered.level() ? answered.level() : requested.level(),
            .index = requested.index() ? requested.index() : answered.index(),
        }));
    }
    // Appended to the list as it is after the wait.
    co_await _commit(state().todos + created);
    if (!mounted())
        co_return created;
    // Only a gain updates the balance and records an award; v2 counts whole points, so 12 becomes
    // 1200 hundredths.
    if (result->pointsDelta > 0) {
        const qint64 after = result->points * kHundredths;
        container().notifier(pointsProvider)->set(after);
        m_lastCreateAward = AwardResult{
            .pointsBefore = before,
            .pointsAfter = after,
            .confettiTicks = kCreateConfettiTicks,
            .taskCompleted = false,
            .confettiEnabled = false,
        };
    }
    co_return created;
}

QCoro::Task<void> TodosNotifier::_applyEmojiLater(QList<Todo> created, QCoro::Task<QList<Todo>> aiResult)
{
    auto self = shared_from_this();
    QSet<qint64> ids;
    for (const Todo& todo : created) {
        if (todo.id())
            ids.insert(*todo.id());
    }
    // The notifier of this moment: after a sign-out its late removal is dropped.
    auto pending = container().notifier(emojiPendingProvider);
    // The placeholders show until the AI answer is handled, whether it succeeds or throws.
    pending->addAll(ids);

    QList<Todo> named;
    try {
        named = co_await std::move(aiResult);
    } catch (...) {
        pending->removeAll(ids);
        // The error is passed on after the placeholders are cleared.
        throw;
    }
    if (mounted()) {
        // AI answers are matched to the created tasks by position; extra entries on either side
        // are ignored.
        const qsizetype count = std::min(created.size(), named.size());
        for (qsizetype i = 0; i < count; ++i) {
            const Todo& mine = created[i];
            // Skipped when the task has no id, the AI kept the name, or an edit for it is staged.
            if (!mine.id() || named[i].name() == mine.name() || hasStagedUpdate(*mine.id()))
                continue;
            // The user may have renamed the task meanwhile: their name wins.
            const std::optional<Todo> current = findTodo(state().todos, mine.id());
            if (!current || current->name() != mine.name())
                continue;
            // Sent optimistically and not awaited, so each rename goes out on its own.
            updateOptimistic(current->copyWith({.name = named[i].name(), .level = named[i].level()}));
        }
    }
    // Runs on every path without an exception; pending was taken before the wait, so after a
    // sign-out its own mounted check drops the removal.
    pending->removeAll(ids);
}

void TodosNotifier::_setFocusIfCurrent(const Todo& todo)
{
    auto focus = container().notifier(focusTodoProvider);
    // Only a focus with an id equal to the task's is refreshed; a task without id never replaces
    // it.
    if (focus->state() && focus->state()->id() && focus->state()->id() == todo.id())
        focus->setState(todo);
}

void TodosNotifier::_clearFocus(qint64 id)
{
    auto focus = container().notifier(focusTodoProvider);
    // The focus is cleared only when it is the task with this id.
    if (focus->state() && focus->state()->id() == id)
        focus->setState(std::nullopt);
}

// ------------------------------------------------------------------------------------------- completion

QCoro::Task<CompleteTodoResult> TodosNotifier::completeTodo(Todo todo)
{
    auto self = shared_from_this();
    // An unsaved task cannot be completed; the error is thrown before any request.
    if (!todo.id())
        throw V2ApiException(u"NO_ID"_s, u"任务尚未保存，无法完成"_s, std::nullopt);
    const qint64 id = *todo.id();
    // Staged edits go out first, so the completion applies to the task as edited.
    co_await _sendStagedUpdate(id);
    const qint64 before = container().read(pointsProvider);
    // No failure is handled here: whatever completeTask throws reaches the caller.
    const V2CompleteResult result = co_await container().read(v2RepositoryProvider)->completeTask(id);
    // The answer's whole points become the new balance in hundredths.
    const qint64 stored = result.points * kHundredths;
    const AwardResult award{
        .pointsBefore = before,
        .pointsAfter = stored,
        .confettiTicks = kCompleteTaskConfettiTicks,
        .taskCompleted = true,
        .confettiEnabled = container().read(settingsProvider).confettiEnabled,
    };
    // The award is still returned after unmount, so the screen can celebrate.
    if (!mounted())
        co_return CompleteTodoResult{award};
    // The focus is cleared, locally and on the service, before the answered task is applied.
    co_await container().notifier(focusTodoProvider)->setFocus(-1);
    if (mounted())
        applyV2Task(result.task, stored);
    co_return CompleteTodoResult{award};
}

QCoro::Task<CompleteTodoResult> TodosNotifier::completeSubtaskV2(Todo todo, qint64 stepId)
{
    auto self = shared_from_this();
    if (!todo.id())
        throw V2ApiException(u"NO_ID"_s, u"任务尚未保存"_s, std::nullopt);
    const qint64 id = *todo.id();
    co_await _sendStagedUpdate(id);
    const qint64 before = container().read(pointsProvider);
    const V2CompleteResult result = co_await container().read(v2RepositoryProvider)->completeSubtask(id, stepId);
    const qint64 stored = result.points * kHundredths;
    // Unlike completeTodo, the focus stays unless applyV2Task finds the task completed.
    if (mounted())
        applyV2Task(result.task, stored);
    // taskCompleted tells whether this step finished the whole task, which picks the sound.
    co_return CompleteTodoResult{AwardResult{
        .pointsBefore = before,
        .pointsAfter = stored,
        .confettiTicks = kCompleteStepConfettiTicks,
        .taskCompleted = result.completedWholeTask(),
        .confettiEnabled = container().read(settingsProvider).confettiEnabled,
    }};
}

void TodosNotifier::applyV2Task(const Todo& task, std::optional<qint64> pointsStored)
{
    QList<Todo> todos = state().todos;
    for (Todo& todo : todos) {
        // Every entry with the task's id takes the answer, keeping local values for the fields it
        // left out.
        if (task.id() && todo.id() == task.id())
            todo = withLocalFallbacks(task, todo);
    }
    replaceAll(std::move(todos));

    auto focus = container().notifier(focusTodoProvider);
    if (focus->state() && task.id() && focus->state()->id() == task.id())
        focus->setState(task.completeTime() ? std::nullopt : std::optional<Todo>(withLocalFallbacks(task, *focus->state())));
    // A null pointsStored leaves the balance unchanged.
    if (pointsStored)
        container().notifier(pointsProvider)->set(*pointsStored);
}

const state::NotifierProvider<TodosNotifier> todosProvider{"todosProvider"};

} // namespace tandrel
