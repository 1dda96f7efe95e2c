#pragma once

#include "data/models/subtask.h"
#include "data/models/todo.h"

#include <QList>

namespace tandrel {

// The flattened step list with the step `stepId` replaced by the contents of `replacements` (new steps:
// no id, not done). Every other step keeps its id, content and completion but loses its children.
QList<Subtask> replaceStep(const std::optional<QList<Subtask>>& steps, qint64 stepId,
    const QList<Subtask>& replacements);

// The request for breaking a stuck step of `task` down further.
Todo stepAsTodo(const Todo& task, const Subtask& step);

} // namespace tandrel
