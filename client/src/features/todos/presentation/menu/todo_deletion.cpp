/*
 * Deletes tasks with a grace period. Each task is staged on the notifier so it leaves the list at
 * once, and a snack offers undo. When the snack closes, the staged deletions are either undone or
 * committed to the service one by one. The single and batch paths share one waiting coroutine, and
 * only tasks with an id are ever staged.
 */
#include "features/todos/presentation/menu/todo_deletion.h"

#include "features/todos/presentation/todo_list_rules.h"

namespace tandrel {

namespace {

// Offers "撤销" for the staged deletions of `ids`; commits them in order when the snack closes any other way.
QCoro::Task<void> _awaitUndo(std::shared_ptr<TodosNotifier> notifier, QPointer<NeoSnackQueue> host,
    QList<qint64> ids, QString message)
{
    NeoSnackController* snack = showNeoSnack(host, QString(), message, {QStringLiteral("撤销"), false, false});
    NeoSnackClose::Reason reason = NeoSnackClose::Remove;
    // When no snack could be shown, the reason stays Remove, so the deletions are committed at
    // once with no undo offered.
    if (snack)
        reason = co_await snack->closedReason();
    if (reason == NeoSnackClose::Action) {
        // Reverse order: each task goes back to the position it had when it was staged.
        for (auto id = ids.crbegin(); id != ids.crend(); ++id)
            notifier->undoStagedDelete(*id);
        co_return;
    }
    // Each commit is awaited in staging order. A failure does not stop the rest; it is only
    // counted. For example, 1 failure among 3 ids gives one failure snack built from (1, 3).
    int failures = 0;
    for (const qint64 id : ids) {
        if (!co_await notifier->commitStagedDelete(id))
            ++failures;
    }
    if (failures > 0) {
        showNeoSnack(host, QStringLiteral("删除没成功"), batchDeleteFailureText(failures, static_cast<int>(ids.size())),
            {std::nullopt, true});
    }
}

// An already finished task for the early returns, so a caller can await the result whatever the
// input.
QCoro::Task<void> _nothing()
{
    co_return;
}

} // namespace

QString deletedTodoMessage(const Todo& todo)
{
    const QString name = todo.name().value_or(QString()).trimmed();
    return name.isEmpty() ? QStringLiteral("已删除任务") : QStringLiteral("已删除「%1」").arg(name);
}

QString deletedTodosMessage(qsizetype count)
{
    return QStringLiteral("已删除 %1 项").arg(count);
}

QCoro::Task<void> deleteTodoWithUndo(std::shared_ptr<TodosNotifier> notifier, QPointer<NeoSnackQueue> host,
    const Todo& todo, const std::function<void()>& onCancel)
{
    if (!todo.id())
        return _nothing();
    notifier->stageDelete(todo);
    if (onCancel)
        onCancel();
    return _awaitUndo(std::move(notifier), std::move(host), {*todo.id()}, deletedTodoMessage(todo));
}

QCoro::Task<void> deleteTodosWithUndo(std::shared_ptr<TodosNotifier> notifier, QPointer<NeoSnackQueue> host,
    const QList<Todo>& todos)
{
    QList<Todo> saved;
    for (const Todo& todo : todos) {
        if (todo.id())
            saved.append(todo);
    }
    if (saved.isEmpty())
        return _nothing();
    if (saved.size() == 1)
        return deleteTodoWithUndo(std::move(notifier), std::move(host), saved.front());

    QList<qint64> ids;
    for (const Todo& todo : saved) {
        notifier->stageDelete(todo);
        ids.append(*todo.id());
    }
    return _awaitUndo(std::move(notifier), std::move(host), ids, deletedTodosMessage(ids.size()));
}

} // namespace tandrel
