/*
 * Linear scans of a task list matched by id; each returns a position, a copy or a new list and
 * leaves its input unchanged.
 */
#include "features/todos/application/todo_list.h"

namespace tandrel {

std::optional<Todo> findTodo(const QList<Todo>& todos, std::optional<qint64> id)
{
    const qsizetype index = indexOfTodo(todos, id);
    return index < 0 ? std::nullopt : std::optional<Todo>(todos[index]);
}

qsizetype indexOfTodo(const QList<Todo>& todos, std::optional<qint64> id)
{
    // A null id gives -1 at once, so it never matches a task that lacks an id too.
    if (!id)
        return -1;
    for (qsizetype i = 0; i < todos.size(); ++i) {
        // Compares optional with optional, so a task without id never equals a set id.
        if (todos[i].id() == id)
            return i;
    }
    return -1;
}

QList<Todo> replaceById(const QList<Todo>& todos, const Todo& replacement)
{
    QList<Todo> result = todos;
    // A replacement without id returns the copy unchanged.
    if (!replacement.id())
        return result;
    for (Todo& todo : result) {
        if (todo.id() == replacement.id())
            todo = replacement;
    }
    return result;
}

QList<Todo> removeById(const QList<Todo>& todos, qint64 id)
{
    QList<Todo> result;
    result.reserve(todos.size());
    // A task without id never equals id and is always kept.
    for (const Todo& todo : todos) {
        if (todo.id() != id)
            result.append(todo);
    }
    return result;
}

} // namespace tandrel
