/*
 * Reads, writes, copies, compares and hashes one step and, by recursion, its children. Child lists
 * are parsed by _subtasksFrom, which drops blank leaves. They are compared and hashed through
 * _sameSubtasks and _subtasksHash from the task code, so a null child list and an empty one make
 * no difference to equality.
 */
#include "data/models/subtask.h"

#include "data/models/json_fields.h"
#include "data/models/record_hash.h"
#include "data/models/todo.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace tandrel {

Subtask Subtask::fromJson(const QJsonObject& json)
{
    // A missing or null isComplete reads as false, while any other non-boolean throws before the
    // other members are read.
    const QJsonValue complete = json.value("isComplete"_L1);
    if (!complete.isUndefined() && !complete.isNull() && !complete.isBool())
        throw JsonFormatError("isComplete: expected a boolean");
    return Subtask({
        .id = _asInt(json.value("id"_L1)),
        .content = json::textOrNull(json, "content"_L1),
        .isComplete = complete.toBool(false),
        .subtasks = _subtasksFrom(json.value("subtasks"_L1)),
    });
}

OrderedJson Subtask::toJson() const
{
    OrderedJson children = OrderedJson::array();
    // A null child list is written as [], so reading it back gives an empty list, which operator==
    // still treats as equal to the original.
    for (const Subtask& child : m_fields.subtasks.value_or(QList<Subtask>()))
        children.append(child.toJson());
    return OrderedJson::object()
        .insert(u"id"_s, m_fields.id)
        .insert(u"content"_s, m_fields.content)
        .insert(u"isComplete"_s, m_fields.isComplete)
        .insert(u"subtasks"_s, std::move(children));
}

Subtask Subtask::copyWith(bool isComplete, const Maybe<QList<Subtask>>& subtasks) const
{
    // Starts from a full copy, so id and content carry over unchanged.
    Fields fields = m_fields;
    fields.isComplete = isComplete;
    fields.subtasks = subtasks.orElse(m_fields.subtasks);
    return Subtask(std::move(fields));
}

bool operator==(const Subtask& a, const Subtask& b)
{
    return a.m_fields.id == b.m_fields.id && a.m_fields.content == b.m_fields.content
        && a.m_fields.isComplete == b.m_fields.isComplete && _sameSubtasks(a.m_fields.subtasks, b.m_fields.subtasks);
}

size_t qHash(const Subtask& step, size_t seed)
{
    // Children go through _subtasksHash, which hashes each child with this same function, so the
    // whole subtree feeds the result.
    return qHashMulti(seed, hashOptional(step.id()), hashOptional(step.content()), step.isComplete(),
        _subtasksHash(step.subtasks()));
}

} // namespace tandrel
