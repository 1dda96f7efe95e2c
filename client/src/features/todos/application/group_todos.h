#pragma once

#include "data/models/todo.h"

#include <QDateTime>
#include <QList>

namespace tandrel {

// The completed tasks of one local day.
struct TodoDayGroup {
    QDateTime day; // local midnight
    QList<Todo> todos; // completion time converted to local time, input order kept

    friend bool operator==(const TodoDayGroup&, const TodoDayGroup&) = default;
};

// Completed tasks grouped by the local day of their completion, newest day first; open tasks are skipped.
QList<TodoDayGroup> groupTodosByDate(const QList<Todo>& todos);

} // namespace tandrel
