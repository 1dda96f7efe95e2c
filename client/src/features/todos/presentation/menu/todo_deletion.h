#pragma once

#include "data/models/todo.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_snacks.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace tandrel {

// "已删除「name」" for a named task, "已删除任务" when the trimmed name is empty.
QString deletedTodoMessage(const Todo& todo);
// "已删除 n 项".
QString deletedTodosMessage(qsizetype count);

// Deletes one task with undo: it leaves the list at once, `onCancel` runs right after (a page showing the
// task closes itself), and the deletion reaches the service only when the snack closes without "撤销".
// A task without an id is not deleted. The returned task ends when the snack has closed and the deletion
// was committed or undone.
QCoro::Task<void> deleteTodoWithUndo(std::shared_ptr<TodosNotifier> notifier, QPointer<NeoSnackQueue> host,
    const Todo& todo, const std::function<void()>& onCancel = {});

// Deletes several tasks with one undo: staged in the given order, committed in that order, undone in the
// reverse order so that every task returns to its place. One task takes the single-task path.
QCoro::Task<void> deleteTodosWithUndo(std::shared_ptr<TodosNotifier> notifier, QPointer<NeoSnackQueue> host,
    const QList<Todo>& todos);

} // namespace tandrel
