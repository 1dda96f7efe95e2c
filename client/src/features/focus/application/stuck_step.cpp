#include "features/focus/application/stuck_step.h"

#include "features/focus/application/focus_progress.h"

namespace tandrel {

QList<Subtask> replaceStep(const std::optional<QList<Subtask>>& steps, qint64 stepId,
    const QList<Subtask>& replacements)
{
    QList<Subtask> result;
    // The function works on the flattened list, so children come out as siblings in depth-first
    // order.
    for (const Subtask& step : flattenSubtasks(steps)) {
        // Every step with a matching id is replaced, and a step without an id never matches.
        if (step.id() == stepId) {
            for (const Subtask& replacement : replacements)
                result.append(Subtask({.content = replacement.content()}));
            continue;
        }
        result.append(Subtask({.id = step.id(), .content = step.content(), .isComplete = step.isComplete()}));
    }
    return result;
}

Todo stepAsTodo(const Todo& task, const Subtask& step)
{
    return Todo({
        .name = step.content().value_or(QString()),
        .content = QStringLiteral("这是任务「") + task.name().value_or(QString())
            + QStringLiteral("」里的一步，我卡在这一步做不下去了，请拆得更小、更具体。"),
        .level = task.level(),
        .isDaily = false,
    });
}

} // namespace tandrel
