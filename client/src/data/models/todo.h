#pragma once

#include "data/models/maybe.h"
#include "data/models/subtask.h"
#include "data/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace tandrel {

// What Todo::copyWith changes: every field left out keeps its value, one given as null is cleared.
struct TodoChanges {
    Maybe<QString> name {};
    Maybe<QString> content {};
    Maybe<qint64> level {};
    Maybe<QList<Subtask>> subtasks {};
    Maybe<QDateTime> completeTime {};
    Maybe<qint64> owner {};
    Maybe<qint64> status {};
    Maybe<qint64> index {};
    Maybe<QString> color {};
    Maybe<QDateTime> startTime {};
    Maybe<qint64> templateId {};
    std::optional<bool> isDaily {};
};

// A task with its tree of steps, in the form of the legacy endpoints and the local cache.
class Todo {
public:
    struct Fields {
        std::optional<QString> name {};
        std::optional<qint64> id {}; // null for a task not yet created on the service
        std::optional<QString> content {};
        std::optional<qint64> level {}; // 0 to 5; null is shown and edited as 1
        std::optional<QList<Subtask>> subtasks {};
        std::optional<QDateTime> createTime {};
        std::optional<QDateTime> completeTime {}; // set means completed
        std::optional<qint64> owner {};
        std::optional<qint64> status {}; // 0 do now, 1 postponed
        std::optional<qint64> index {}; // sort position
        std::optional<QString> color {}; // decimal text of a 32-bit ARGB value
        std::optional<QDateTime> startTime {};
        std::optional<qint64> templateId {};
        bool isDaily = false;
    };

    Todo() = default;
    explicit Todo(Fields fields) : m_fields(std::move(fields)) { }

    const std::optional<QString>& name() const { return m_fields.name; }
    const std::optional<qint64>& id() const { return m_fields.id; }
    const std::optional<QString>& content() const { return m_fields.content; }
    const std::optional<qint64>& level() const { return m_fields.level; }
    const std::optional<QList<Subtask>>& subtasks() const { return m_fields.subtasks; }
    const std::optional<QDateTime>& createTime() const { return m_fields.createTime; }
    const std::optional<QDateTime>& completeTime() const { return m_fields.completeTime; }
    const std::optional<qint64>& owner() const { return m_fields.owner; }
    const std::optional<qint64>& status() const { return m_fields.status; }
    const std::optional<qint64>& index() const { return m_fields.index; }
    const std::optional<QString>& color() const { return m_fields.color; }
    const std::optional<QDateTime>& startTime() const { return m_fields.startTime; }
    const std::optional<qint64>& templateId() const { return m_fields.templateId; }
    bool isDaily() const { return m_fields.isDaily; }

    bool isCompleted() const { return m_fields.completeTime.has_value(); }

    // Throws JsonFormatError for a member of the wrong type or an unreadable date.
    static Todo fromJson(const QJsonObject& json);
    // Keys in field order; `templateId` only when set.
    OrderedJson toJson() const;

    // `id` and `createTime` never change through a copy.
    Todo copyWith(const TodoChanges& changes = {}) const;

    friend bool operator==(const Todo& a, const Todo& b);

private:
    Fields m_fields;
};

// Drops the steps of this level whose content is blank and that have no children, keeping the order.
QList<Subtask> dropBlankSubtasks(const QList<Subtask>& steps);

// A JSON integer as it is, any other number truncated toward zero, everything else null.
std::optional<qint64> _asInt(const QJsonValue& value);
// A non-empty ISO-8601 text as a date (UTC with "Z" or an offset, local without); missing, empty or
// non-text values are null. A non-empty text that is no date throws JsonFormatError.
std::optional<QDateTime> _asDate(const QJsonValue& value);
// Null stays null; otherwise a list whose object elements become steps, blank leaves dropped.
std::optional<QList<Subtask>> _subtasksFrom(const QJsonValue& value);
// A missing step list equals an empty one; otherwise pairwise equality in order.
bool _sameSubtasks(const std::optional<QList<Subtask>>& a, const std::optional<QList<Subtask>>& b);
// The hash that goes with _sameSubtasks: null and empty lists hash alike.
size_t _subtasksHash(const std::optional<QList<Subtask>>& steps, size_t seed = 0);

size_t qHash(const Todo& todo, size_t seed = 0);

} // namespace tandrel
