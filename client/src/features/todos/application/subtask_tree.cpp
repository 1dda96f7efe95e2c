/*
 * Pure helpers that rebuild a task's step list: moving one step, and turning edited text back into
 * steps.
 */
#include "features/todos/application/subtask_tree.h"

#include <QRegularExpression>

#include <algorithm>

namespace tandrel {

QList<Subtask> reorderSubtasks(const QList<Subtask>& steps, qsizetype from, qsizetype to)
{
    QList<Subtask> result = steps;
    // An out-of-range from returns an unchanged copy; only to is clamped.
    if (from < 0 || from >= result.size())
        return result;
    const Subtask moved = result.takeAt(from);
    // Moving index 0 to 5 in a list of three leaves two after the removal, so to becomes 2 and the
    // step ends last.
    result.insert(std::clamp<qsizetype>(to, 0, result.size()), moved);
    return result;
}

QList<Subtask> subtasksFromText(const QString& text, const std::optional<QList<Subtask>>& existing)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // pool shrinks as steps are matched, so two equal lines reuse two equal existing steps in
    // order, and a third equal line becomes a new step without id.
    QList<Subtask> pool = existing.value_or(QList<Subtask>());
    QList<Subtask> result;
    for (const QString& rawLine : text.split(lineBreak)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        const auto match = std::find_if(pool.begin(), pool.end(),
            [&](const Subtask& step) { return step.content().value_or(QString()).trimmed() == line; });
        if (match == pool.end()) {
            result.append(Subtask({.content = line}));
            continue;
        }
        // The trimmed line becomes the content, so whitespace around the old content is dropped.
        result.append(Subtask({.id = match->id(), .content = line, .isComplete = match->isComplete()}));
        pool.erase(match);
    }
    return result;
}

} // namespace tandrel
