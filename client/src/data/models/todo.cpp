/*
 * Parses, writes, copies, compares and hashes tasks, and holds the helpers that the step type also
 * uses for ids and child lists. Parsing is lenient for numbers and the daily flag, where wrong
 * types become null or false. It is strict for dates and for the shape of the step list. Child
 * lists pass through dropBlankSubtasks on read. Equality and hashing treat a null list and an
 * empty one as the same, while toJson keeps them apart by writing null or [].
 */
#include "data/models/todo.h"

#include "data/models/json_fields.h"
#include "data/models/record_hash.h"

#include <QJsonArray>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

// A missing date becomes an explicit null, so every date key is always present in the output.
OrderedJson dateJson(const std::optional<QDateTime>& date)
{
    return date ? OrderedJson(json::writeDate(*date)) : OrderedJson();
}

} // namespace

std::optional<qint64> _asInt(const QJsonValue& value)
{
    return json::truncatedNumber(value);
}

std::optional<QDateTime> _asDate(const QJsonValue& value)
{
    // Numbers, booleans and "" read as null without error; only non-empty text is parsed.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const auto date = json::parseIsoDate(value.toString());
    if (!date)
        throw JsonFormatError(QStringLiteral("invalid date \"%1\"").arg(value.toString()).toStdString());
    return date;
}

std::optional<QList<Subtask>> _subtasksFrom(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray())
        throw JsonFormatError("subtasks: expected a list or null");
    QList<Subtask> steps;
    for (const QJsonValue& element : value.toArray()) {
        // Non-object elements, such as numbers or nulls inside the list, are skipped silently,
        // whereas a non-list value throws.
        if (element.isObject())
            steps.append(Subtask::fromJson(element.toObject()));
    }
    // Deeper levels were already filtered when each child's fromJson ran this function, so a blank
    // step whose children were all blank now has an empty list and is dropped too. For example,
    // {content:" ", subtasks:[{content:""}]} disappears entirely.
    return dropBlankSubtasks(steps);
}

QList<Subtask> dropBlankSubtasks(const QList<Subtask>& steps)
{
    const auto keep = [](const Subtask& step) {
        // Missing content, or content that is only whitespace such as "  ", counts as blank.
        const bool blank = !step.content() || step.content()->trimmed().isEmpty();
        // A blank step with at least one child is kept, so its subtree is not lost.
        return !blank || (step.subtasks() && !step.subtasks()->isEmpty());
    };
    // Nearly every list keeps all its steps; it is then shared rather than copied.
    if (std::all_of(steps.cbegin(), steps.cend(), keep))
        return steps;
    QList<Subtask> kept;
    std::copy_if(steps.cbegin(), steps.cend(), std::back_inserter(kept), keep);
    return kept;
}

bool _sameSubtasks(const std::optional<QList<Subtask>>& a, const std::optional<QList<Subtask>>& b)
{
    // The same object needs no deep comparison.
    if (&a == &b)
        return true;
    const bool aEmpty = !a || a->isEmpty();
    const bool bEmpty = !b || b->isEmpty();
    if (aEmpty && bEmpty)
        return true;
    // At least one side has steps here, so a null on either side means the two differ.
    if (!a || !b)
        return false;
    // Element equality recurses through Subtask's operator==, so null and empty children count
    // alike at every depth.
    return *a == *b;
}

size_t _subtasksHash(const std::optional<QList<Subtask>>& steps, size_t seed)
{
    // Null and empty give the same value, as _sameSubtasks requires for lists it calls equal.
    if (!steps || steps->isEmpty())
        return ::qHash(nullptr, seed);
    // The hash depends on order, and each step is hashed recursively through qHash for Subtask.
    return qHashRange(steps->cbegin(), steps->cend(), seed);
}

Todo Todo::fromJson(const QJsonObject& json)
{
    return Todo({
        .name = json::textOrNull(json, "name"_L1),
        .id = _asInt(json.value("id"_L1)),
        .content = json::textOrNull(json, "content"_L1),
        .level = _asInt(json.value("level"_L1)),
        .subtasks = _subtasksFrom(json.value("subtasks"_L1)),
        .createTime = _asDate(json.value("createTime"_L1)),
        .completeTime = _asDate(json.value("completeTime"_L1)),
        .owner = _asInt(json.value("owner"_L1)),
        .status = _asInt(json.value("status"_L1)),
        .index = _asInt(json.value("index"_L1)),
        .color = json::textOrNull(json, "color"_L1),
        .startTime = _asDate(json.value("startTime"_L1)),
        .templateId = _asInt(json.value("templateId"_L1)),
        .isDaily = json.value("isDaily"_L1) == QJsonValue(true),
    });
}

OrderedJson Todo::toJson() const
{
    // Left default, the same value dateJson uses for a missing date, so a null step list stays
    // null here, unlike Subtask::toJson, which always writes [].
    OrderedJson steps;
    if (m_fields.subtasks) {
        steps = OrderedJson::array();
        for (const Subtask& step : *m_fields.subtasks)
            steps.append(step.toJson());
    }
    OrderedJson out = OrderedJson::object();
    out.insert(u"name"_s, m_fields.name)
        .insert(u"id"_s, m_fields.id)
        .insert(u"content"_s, m_fields.content)
        .insert(u"level"_s, m_fields.level)
        .insert(u"subtasks"_s, std::move(steps))
        .insert(u"createTime"_s, dateJson(m_fields.createTime))
        .insert(u"completeTime"_s, dateJson(m_fields.completeTime))
        .insert(u"owner"_s, m_fields.owner)
        .insert(u"status"_s, m_fields.status)
        .insert(u"index"_s, m_fields.index)
        .insert(u"color"_s, m_fields.color)
        .insert(u"startTime"_s, dateJson(m_fields.startTime));
    // Unlike the other nullable fields, which are written as null, this key is left out when
    // unset.
    if (m_fields.templateId)
        out.insert(u"templateId"_s, *m_fields.templateId);
    // isDaily is always written and always comes last, whether or not templateId was written.
    out.insert(u"isDaily"_s, m_fields.isDaily);
    return out;
}

Todo Todo::copyWith(const TodoChanges& changes) const
{
    const Fields& old = m_fields;
    // id and createTime are copied straight across. isDaily uses a plain optional, so leaving it
    // unset keeps the old value and it can never be cleared.
    return Todo({
        .name = changes.name.orElse(old.name),
        .id = old.id,
        .content = changes.content.orElse(old.content),
        .level = changes.level.orElse(old.level),
        .subtasks = changes.subtasks.orElse(old.subtasks),
        .createTime = old.createTime,
        .completeTime = changes.completeTime.orElse(old.completeTime),
        .owner = changes.owner.orElse(old.owner),
        .status = changes.status.orElse(old.status),
        .index = changes.index.orElse(old.index),
        .color = changes.color.orElse(old.color),
        .startTime = changes.startTime.orElse(old.startTime),
        .templateId = changes.templateId.orElse(old.templateId),
        .isDaily = changes.isDaily.value_or(old.isDaily),
    });
}

bool operator==(const Todo& a, const Todo& b)
{
    const Todo::Fields& x = a.m_fields;
    const Todo::Fields& y = b.m_fields;
    // Only subtasks use the loose comparison; every other field must match exactly, including null
    // against null.
    return x.name == y.name && x.id == y.id && x.content == y.content && x.level == y.level
        && _sameSubtasks(x.subtasks, y.subtasks) && x.createTime == y.createTime && x.completeTime == y.completeTime
        && x.owner == y.owner && x.status == y.status && x.index == y.index && x.color == y.color
        && x.startTime == y.startTime && x.templateId == y.templateId && x.isDaily == y.isDaily;
}

size_t qHash(const Todo& todo, size_t seed)
{
    // The fields are in the same order as operator==. Subtasks go through _subtasksHash so that
    // tasks equal under _sameSubtasks hash alike.
    return qHashMulti(seed, hashOptional(todo.name()), hashOptional(todo.id()), hashOptional(todo.content()),
        hashOptional(todo.level()), _subtasksHash(todo.subtasks()), hashOptional(todo.createTime()),
        hashOptional(todo.completeTime()), hashOptional(todo.owner()), hashOptional(todo.status()),
        hashOptional(todo.index()), hashOptional(todo.color()), hashOptional(todo.startTime()),
        hashOptional(todo.templateId()), todo.isDaily());
}

} // namespace tandrel
