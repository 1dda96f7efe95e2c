/*
 * Buckets completed tasks by the local calendar day of their completion time.
 */
#include "features/todos/application/group_todos.h"

#include <algorithm>
#include <map>

namespace tandrel {

QList<TodoDayGroup> groupTodosByDate(const QList<Todo>& todos)
{
    // std::greater orders the days newest first, which the output keeps; within a day append keeps
    // the input order.
    std::map<QDate, QList<Todo>, std::greater<>> byDay;
    for (const Todo& todo : todos) {
        if (!todo.completeTime())
            continue;
        // Converting before taking the date matters: a completion at 23:30 UTC falls on the next
        // day in a zone ahead of UTC.
        const QDateTime local = todo.completeTime()->toLocalTime();
        byDay[local.date()].append(todo.copyWith({.completeTime = local}));
    }
    QList<TodoDayGroup> groups;
    groups.reserve(qsizetype(byDay.size()));
    for (auto& [date, dayTodos] : byDay)
        groups.append({QDateTime(date, QTime(0, 0)), std::move(dayTodos)});
    return groups;
}

} // namespace tandrel
