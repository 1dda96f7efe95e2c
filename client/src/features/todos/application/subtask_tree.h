#pragma once

#include "data/models/subtask.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandrel {

// Moves the step at `from` to `to`, a position in the list after the removal. Positions out of range
// are clamped; the input is not changed.
QList<Subtask> reorderSubtasks(const QList<Subtask>& steps, qsizetype from, qsizetype to);

// One flat step per non-blank line. A line equal (after trimming) to an existing step's content keeps
// that step's id and completion; each existing step is reused at most once, children are not carried.
QList<Subtask> subtasksFromText(const QString& text, const std::optional<QList<Subtask>>& existing);

} // namespace tandrel
