/*
 * Pure functions that decide a task's section and the order within each section. They also compute
 * the index values a reorder sends, the completion label, the split-mode threshold and the
 * selection kept in split mode. Nothing here holds state; the controller calls them on each sync
 * or action.
 */
#include "features/todos/presentation/todo_list_rules.h"

#include <algorithm>

namespace tandrel {

// A completion time wins over the status. Status 1 is later even without an id; status 0 needs an
// id; anything else belongs nowhere.
std::optional<TodoSection> sectionOf(const Todo& todo)
{
    if (todo.completeTime())
        return TodoSection::Done;
    if (todo.status() == 1)
        return TodoSection::Later;
    if (todo.status() == 0 && todo.id())
        return TodoSection::Now;
    return std::nullopt;
}

QList<Todo> sectionTodos(const QList<Todo>& todos, TodoSection section)
{
    QList<Todo> rows;
    for (const Todo& todo : todos) {
        if (sectionOf(todo) == section)
            rows.append(todo);
    }
    if (section == TodoSection::Done) {
        // Newest completion first; the stable sort keeps the input order on ties.
        std::stable_sort(rows.begin(), rows.end(),
            [](const Todo& a, const Todo& b) { return *a.completeTime() > *b.completeTime(); });
    } else {
        // Higher index first, with a missing index counting as 0.
        std::stable_sort(rows.begin(), rows.end(),
            [](const Todo& a, const Todo& b) { return a.index().value_or(0) > b.index().value_or(0); });
    }
    return rows;
}

QHash<qint64, qint64> reorderedIndexes(const QList<Todo>& section, qsizetype from, qsizetype to)
{
    // Out of range gives an empty hash, so nothing is sent.
    if (from < 0 || to < 0 || from >= section.size() || to >= section.size())
        return {};
    QList<Todo> rows = section;
    rows.move(from, to);
    QHash<qint64, qint64> indexes;
    const qsizetype count = rows.size();
    for (qsizetype i = 0; i < count; ++i) {
        // [A, B, C] with 0 moved to 2 becomes [B, C, A], giving B 2, C 1 and A 0. The top row gets
        // the highest index, matching the descending sort; rows without ids are skipped.
        if (rows[i].id())
            indexes.insert(*rows[i].id(), count - 1 - i);
    }
    return indexes;
}

Todo withPlacementToggled(const Todo& todo)
{
    // Any status other than 0 becomes 0.
    return todo.copyWith({.status = qint64(todo.status() == 0 ? 1 : 0)});
}

bool showsOrganiseActions(qsizetype nowCount, qsizetype laterCount)
{
    return nowCount + laterCount >= 2;
}

QString completedTimeLabel(const QDateTime& completed, const QDateTime& builtAt)
{
    const QDateTime local = completed.toLocalTime();
    // Compared in local time; on another day the month and day go before the time.
    const bool sameDay = local.date() == builtAt.toLocalTime().date();
    return local.toString(sameDay ? QStringLiteral("HH:mm") : QStringLiteral("M/d HH:mm"));
}

bool nextSplitMode(bool split, double width)
{
    // Width 1010 keeps split mode if already split but does not enter it.
    return split ? width >= 1000 : width >= 1024;
}

std::optional<qint64> keptSelection(const QList<Todo>& todos, std::optional<qint64> selected)
{
    // A selected id is kept if present anywhere, even among completed tasks. Otherwise the first
    // uncompleted task with an id in the given order is chosen.
    if (selected && std::any_of(todos.begin(), todos.end(), [&](const Todo& t) { return t.id() == selected; }))
        return selected;
    for (const Todo& todo : todos) {
        if (!todo.completeTime() && todo.id())
            return todo.id();
    }
    return std::nullopt;
}

QList<Todo> checkedTodos(const QList<Todo>& now, const QList<Todo>& later, const QSet<qint64>& checked)
{
    QList<Todo> picked;
    for (const QList<Todo>* rows : {&now, &later}) {
        for (const Todo& todo : *rows) {
            if (todo.id() && checked.contains(*todo.id()))
                picked.append(todo);
        }
    }
    return picked;
}

QString batchDeleteFailureText(int failures, int total)
{
    // When every item failed, only the restore text is shown; otherwise the count of failures is
    // included.
    if (failures >= total)
        return QStringLiteral("已恢复");
    return QStringLiteral("有 %1 项没删掉，已恢复").arg(failures);
}

} // namespace tandrel
