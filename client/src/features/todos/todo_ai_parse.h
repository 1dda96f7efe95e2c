#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tandrel {

// One line of the emoji answer: what goes in front of the task's name, and its new level.
struct TodoAiLine {
    QString emoji; // may be empty
    std::optional<qint64> level;

    friend bool operator==(const TodoAiLine&, const TodoAiLine&) = default;
};

// The emoji answer, one line per task name: "emoji,level". Blank lines belong to no task.
QList<TodoAiLine> parseTodoAiLines(const QString& text);

// The text without white space at either end: Unicode white space and the byte-order mark, the set the
// AI parsers trim by.
QString trimAiText(QStringView text);

} // namespace tandrel
