#pragma once

#include "data/models/subtask.h"
#include "data/models/todo.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace tandrel {

// The step tree in working order: each step, then its children, depth first; blank leaves skipped.
QList<Subtask> flattenSubtasks(const std::optional<QList<Subtask>>& steps);

// The flattened steps that are not complete.
QList<Subtask> unfinishedSubtasks(const std::optional<QList<Subtask>>& steps);

// The first open step in working order: a parent before its children; the open child of a done parent.
std::optional<Subtask> findFirstUnfinished(const std::optional<QList<Subtask>>& steps);

// Share of the task's steps done, 0 to 1. The first step weighs half of the whole, so finishing it
// fills half of the bar at once; the others share the other half evenly.
double focusProgress(const Todo& todo);

// Minutes and seconds, each at least two digits: "01:05", "100:00".
QString formatFocusElapsed(std::chrono::milliseconds elapsed);

// The step's monster: its first emoji, or the default one.
QString extractEmoji(const QString& text);

// The text without its first emoji, trimmed.
QString removeFirstEmoji(const QString& text);

} // namespace tandrel
