/*
 * Derives focus-mode views of a task's nested steps without changing them: a depth-first flat list
 * that skips blank leaves, the open steps, the first open step and a weighted progress fraction.
 * It also provides elapsed-time and emoji helpers for display.
 */
#include "features/focus/application/focus_progress.h"

#include "shared/utils/emoji.h"

namespace tandrel {

namespace {

// A step is blank when its trimmed text is empty and it has no children; a blank step that has
// children is kept.
bool isBlankLeaf(const Subtask& step)
{
    return step.content().value_or(QString()).trimmed().isEmpty() && (!step.subtasks() || step.subtasks()->isEmpty());
}

// Pre-order traversal: each step is listed before its children, so the flat order follows the tree
// top-down.
void flattenInto(const QList<Subtask>& steps, QList<Subtask>& out)
{
    for (const Subtask& step : steps) {
        if (isBlankLeaf(step))
            continue;
        out.append(step);
        if (step.subtasks())
            flattenInto(*step.subtasks(), out);
    }
}

} // namespace

QList<Subtask> flattenSubtasks(const std::optional<QList<Subtask>>& steps)
{
    QList<Subtask> flat;
    if (steps)
        flattenInto(*steps, flat);
    return flat;
}

QList<Subtask> unfinishedSubtasks(const std::optional<QList<Subtask>>& steps)
{
    QList<Subtask> open;
    for (const Subtask& step : flattenSubtasks(steps)) {
        if (!step.isComplete())
            open.append(step);
    }
    return open;
}

// An open parent is returned before its children are examined; children are searched only beneath
// completed steps.
std::optional<Subtask> findFirstUnfinished(const std::optional<QList<Subtask>>& steps)
{
    if (!steps)
        return std::nullopt;
    for (const Subtask& step : *steps) {
        if (isBlankLeaf(step))
            continue;
        if (!step.isComplete())
            return step;
        if (auto child = findFirstUnfinished(step.subtasks()))
            return child;
    }
    return std::nullopt;
}

double focusProgress(const Todo& todo)
{
    const QList<Subtask> flat = flattenSubtasks(todo.subtasks());
    const qsizetype n = flat.size();
    if (n == 0)
        return 0.0;
    if (n == 1)
        return flat.front().isComplete() ? 1.0 : 0.0;
    // The first flat step is worth half, and the rest share the other half evenly. For example,
    // with four steps where the first and third are done, the result is 0.5 + 0.5/3 ≈ 0.667.
    double progress = flat.front().isComplete() ? 0.5 : 0.0;
    const double share = 0.5 / double(n - 1);
    for (qsizetype i = 1; i < n; ++i) {
        if (flat[i].isComplete())
            progress += share;
    }
    return progress;
}

QString formatFocusElapsed(std::chrono::milliseconds elapsed)
{
    // Negative durations clamp to zero and fractions of a second are dropped. For example, 125 500
    // ms gives "02:05". Minutes are not wrapped into hours, so 3 700 s gives "61:40".
    const qint64 totalSeconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    return QStringLiteral("%1:%2")
        .arg(totalSeconds / 60, 2, 10, QLatin1Char('0'))
        .arg(totalSeconds % 60, 2, 10, QLatin1Char('0'));
}

QString extractEmoji(const QString& text)
{
    return firstEmoji(text).value_or(QStringLiteral("👾"));
}

QString removeFirstEmoji(const QString& text)
{
    const std::optional<QString> emoji = firstEmoji(text);
    if (!emoji)
        return text.trimmed();
    QString result = text;
    // This cuts the emoji's characters at their first occurrence in the text, then trims any
    // blanks left around the gap.
    result.remove(result.indexOf(*emoji), emoji->size());
    return result.trimmed();
}

} // namespace tandrel
