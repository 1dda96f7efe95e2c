#pragma once

#include "data/models/maybe.h"
#include "data/ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tandrel {

// One step of a task; steps nest to any depth.
class Subtask {
public:
    struct Fields {
        std::optional<qint64> id {}; // null until the service has numbered the step
        std::optional<QString> content {};
        bool isComplete = false;
        std::optional<QList<Subtask>> subtasks {};
    };

    Subtask() = default;
    explicit Subtask(Fields fields) : m_fields(std::move(fields)) { }

    const std::optional<qint64>& id() const { return m_fields.id; }
    const std::optional<QString>& content() const { return m_fields.content; }
    bool isComplete() const { return m_fields.isComplete; }
    const std::optional<QList<Subtask>>& subtasks() const { return m_fields.subtasks; }

    // Throws JsonFormatError for a member of the wrong type.
    static Subtask fromJson(const QJsonObject& json);
    // `subtasks` is always written as a list, empty when the step has no children.
    OrderedJson toJson() const;

    // Keeps id and content; the child list changes only when given (null clears it).
    Subtask copyWith(bool isComplete, const Maybe<QList<Subtask>>& subtasks = {}) const;

    friend bool operator==(const Subtask& a, const Subtask& b);

private:
    Fields m_fields;
};

size_t qHash(const Subtask& step, size_t seed = 0);

} // namespace tandrel
