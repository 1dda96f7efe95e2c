#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "data/models/my_data_response.h"
#include "data/models/todo.h"
#include "features/todos/application/award_result.h"
#include "features/todos/application/todos_state.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tandrel {

// Owns the task list and every operation on it. Everything runs on the UI thread; operations interleave
// only at their waits, and after each wait an operation whose account is gone (sign-out replaced this
// notifier) changes nothing more. Answers are matched to tasks by id, never by a remembered row.
//
// Deletions and undoable edits are staged: shown at once, sent when the caller commits (the undo window
// closed) and dropped or reverted when the user undoes them. The staged tables survive reloads.
class TodosNotifier : public state::Notifier<TodosState>, public std::enable_shared_from_this<TodosNotifier> {
public:
    TodosState build(state::Ref&) override { return {}; }

    // Loading.
    QCoro::Task<void> fetchAllTodos();
    QCoro::Task<void> fetchLocal();
    // The local date of the clock as yyyyMMdd.
    QString todayKey() const;
    void replaceAll(QList<Todo> todos);
    QCoro::Task<std::optional<QList<Todo>>> getCompleted();

    // Edits.
    QCoro::Task<bool> update(Todo todo);
    QCoro::Task<std::optional<Todo>> updateAndReturn(Todo todo);
    // Shown at once; on failure the whole list comes back as it was before the call.
    QCoro::Task<bool> updateOptimistic(Todo todo);
    void stageUpdate(const Todo& previous, const Todo& next);
    QCoro::Task<bool> commitStagedUpdate(qint64 id);
    // Undoes part of a change by applying `transform` to the task as it is now.
    void revertStagedPart(qint64 id, const std::function<Todo(const Todo&)>& transform);
    void stageDelete(const Todo& todo);
    QCoro::Task<bool> commitStagedDelete(qint64 id);
    void undoStagedDelete(qint64 id);
    // Commits every staged deletion, then every staged update, in staging order.
    QCoro::Task<void> flushPendingEdits();
    // `positions` maps task ids to sort positions; the local order is kept even when the service refuses.
    QCoro::Task<bool> reorder(QHash<qint64, qint64> positions);
    QCoro::Task<bool> reopen(Todo todo);
    // One new task per non-blank line of `text`; `color` is the decimal text of an ARGB value.
    QCoro::Task<bool> addTodo(QString color, QString text);
    QCoro::Task<std::optional<QList<Todo>>> createAndReturn(QList<Todo> todos);
    // The award of the last creation that earned points; reset at the start of every creation.
    const std::optional<AwardResult>& lastCreateAward() const { return m_lastCreateAward; }

    bool hasStagedUpdate(qint64 id) const;
    bool hasStagedDelete(qint64 id) const;

    // Completion. Both raise V2ApiException (code "NO_ID" for a task not yet saved) or the transport
    // error; in that case nothing local has changed.
    QCoro::Task<CompleteTodoResult> completeTodo(Todo todo);
    QCoro::Task<CompleteTodoResult> completeSubtaskV2(Todo todo, qint64 stepId);
    // Merges a task answered by the service into the list and the focus task; `pointsStored` (hundredths)
    // replaces the balance when given.
    void applyV2Task(const Todo& task, std::optional<qint64> pointsStored = std::nullopt);

private:
    struct StagedDelete {
        qint64 id;
        qsizetype index; // position in the list when it was removed
        Todo todo;
    };
    struct StagedUpdate {
        qint64 id;
        Todo next;
        Todo previous; // the version before the first staged change
    };

    QCoro::Task<void> _apply(MyDataResponse bundle);
    QList<Todo> _withStagedEdits(const QList<Todo>& list) const;
    QCoro::Task<void> _sendStagedUpdate(qint64 id);
    void _restoreDeleted(const Todo& todo, qsizetype index);
    QCoro::Task<void> _applyEmojiLater(QList<Todo> created, QCoro::Task<QList<Todo>> aiResult);
    QCoro::Task<std::optional<Todo>> _save(Todo todo, std::optional<Todo> previous = std::nullopt);
    QCoro::Task<void> _commit(QList<Todo> list);
    void _setFocusIfCurrent(const Todo& todo);
    void _clearFocus(qint64 id);

    std::optional<StagedDelete> takeStagedDelete(qint64 id);
    std::optional<StagedUpdate> takeStagedUpdate(qint64 id);

    // In staging order; a handful of entries at most, so a scan is cheapest.
    std::vector<StagedDelete> m_stagedDeletes;
    std::vector<StagedUpdate> m_stagedUpdates;
    std::optional<AwardResult> m_lastCreateAward;
};

extern const state::NotifierProvider<TodosNotifier> todosProvider;

} // namespace tandrel
