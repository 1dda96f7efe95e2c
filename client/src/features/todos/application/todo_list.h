#pragma once

#include "data/models/todo.h"

#include <QList>

#include <optional>

namespace tandrel {

// List helpers keyed by task id. A task without id never matches: it is not on the service yet.

// The first task with that id.
std::optional<Todo> findTodo(const QList<Todo>& todos, std::optional<qint64> id);
// The position of the first task with that id, or -1.
qsizetype indexOfTodo(const QList<Todo>& todos, std::optional<qint64> id);
// Every task with the id of `replacement` replaced by it; the order is kept.
QList<Todo> replaceById(const QList<Todo>& todos, const Todo& replacement);
// Every task with that id left out.
QList<Todo> removeById(const QList<Todo>& todos, qint64 id);

} // namespace tandrel
