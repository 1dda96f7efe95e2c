#pragma once

#include "data/models/todo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tandrel {

// The three sections of the task list, in the order they are shown.
enum class TodoSection { Now, Later, Done };

// The section a task is shown in; none for an open task whose status is neither 0 nor 1, or an open
// "do now" task that the service has not created yet.
std::optional<TodoSection> sectionOf(const Todo& todo);

// The tasks of one section in display order: open sections by descending index (absent counts as 0),
// completed tasks newest first. Equal keys keep the order of the list.
QList<Todo> sectionTodos(const QList<Todo>& todos, TodoSection section);

// The indexes to send after a row of `section` was dragged from `from` to `to`: the rows in their new order
// get count - 1 down to 0; rows without an id are left out. Empty when a position is out of range.
QHash<qint64, qint64> reorderedIndexes(const QList<Todo>& section, qsizetype from, qsizetype to);

// The task moved to the other open section: status 1 when it was 0, 0 otherwise.
Todo withPlacementToggled(const Todo& todo);

// The organise actions need at least two open tasks to be worth showing.
bool showsOrganiseActions(qsizetype nowCount, qsizetype laterCount);

// "HH:mm" when the completion falls on the local day of `builtAt`, "M/d HH:mm" otherwise.
QString completedTimeLabel(const QDateTime& completed, const QDateTime& builtAt);

// Split mode with hysteresis: on from 1024 wide, off again below 1000.
bool nextSplitMode(bool split, double width);

// The selection kept while its task exists; otherwise the first open task with an id, or none.
std::optional<qint64> keptSelection(const QList<Todo>& todos, std::optional<qint64> selected);

// The checked tasks to delete: "do now" rows first, then "later" rows, each in display order.
QList<Todo> checkedTodos(const QList<Todo>& now, const QList<Todo>& later, const QSet<qint64>& checked);

// The snack text after a batch deletion of which `failures` of `total` did not reach the service.
QString batchDeleteFailureText(int failures, int total);

} // namespace tandrel
