// Reading a bundle straight from its JSON text. A QJsonDocument of a large bundle costs more than the
// records themselves, so the tasks are read from a simdjson document; the few other members go through
// the records' own readers. Every rule here matches Todo::fromJson and Subtask::fromJson.

#include "data/models/json_fields.h"
#include "data/models/my_data_response.h"

#include <QJsonDocument>

#include <simdjson.h>

#include <limits>
#include <string>
#include <string_view>

namespace tandrel {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Same message shape as the shared readers, for example "items: expected a list".
[[noreturn]] void fail(std::string_view key, std::string_view expected)
{
    throw JsonFormatError(std::string(key) + ": expected " + std::string(expected));
}

QString textOf(element value)
{
    // value_unsafe skips the type check, so callers pass only STRING elements; the bytes are taken
    // as UTF-8.
    const std::string_view text = value.get_string().value_unsafe();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> textOrNull(element value, std::string_view key)
{
    // A missing member is never visited, so its field keeps the default of Fields; only null maps
    // to nullopt here.
    switch (value.type()) {
    case element_type::NULL_VALUE:
        return std::nullopt;
    case element_type::STRING:
        return textOf(value);
    default:
        fail(key, "text or null");
    }
}

// simdjson keeps integers that fit in 64 signed bits as such; an unsigned one is always above that range.
std::optional<qint64> asInt(element value)
{
    // Anything that is not a number, such as text or a boolean, gives nullopt instead of throwing.
    switch (value.type()) {
    case element_type::INT64:
        return value.get_int64().value_unsafe();
    case element_type::UINT64:
        // Example: 18446744073709551615 arrives as UINT64 and clamps to the qint64 maximum, as
        // truncatedDouble does for large doubles.
        return std::numeric_limits<qint64>::max();
    case element_type::DOUBLE:
        return json::truncatedDouble(value.get_double().value_unsafe());
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> asDate(element value)
{
    if (value.type() != element_type::STRING)
        return std::nullopt;
    const QString text = textOf(value);
    // An empty text counts as no date; any other text must parse, or the exception makes the whole
    // bundle unreadable.
    if (text.isEmpty())
        return std::nullopt;
    auto date = json::parseIsoDate(text);
    if (!date)
        throw JsonFormatError(QStringLiteral("invalid date \"%1\"").arg(text).toStdString());
    return date;
}

// Declared ahead because readSubtask and subtasksFrom call each other for nested steps.
Subtask readSubtask(simdjson::dom::object json);

std::optional<QList<Subtask>> subtasksFrom(element value)
{
    // Null gives nullopt, while [] gives a list that is handed to dropBlankSubtasks.
    if (value.type() == element_type::NULL_VALUE)
        return std::nullopt;
    if (value.type() != element_type::ARRAY)
        throw JsonFormatError("subtasks: expected a list or null");
    const simdjson::dom::array list = value.get_array().value_unsafe();
    QList<Subtask> steps;
    steps.reserve(static_cast<qsizetype>(list.size()));
    for (const element step : list) {
        // Elements that are not objects are skipped without an error, unlike the tasks in
        // readItems.
        if (step.type() == element_type::OBJECT)
            steps.append(readSubtask(step.get_object().value_unsafe()));
    }
    return dropBlankSubtasks(steps);
}

Subtask readSubtask(simdjson::dom::object json)
{
    Subtask::Fields fields;
    // Members are taken in text order; an unknown key is ignored and a repeated key overwrites the
    // earlier value.
    for (const simdjson::dom::key_value_pair member : json) {
        const std::string_view key = member.key;
        if (key == "id") {
            fields.id = asInt(member.value);
        } else if (key == "content") {
            fields.content = textOrNull(member.value, key);
        } else if (key == "isComplete") {
            const element_type type = member.value.type();
            // Null reads as false, a boolean as itself, and any other type throws.
            if (type != element_type::NULL_VALUE && type != element_type::BOOL)
                throw JsonFormatError("isComplete: expected a boolean");
            fields.isComplete = type == element_type::BOOL && member.value.get_bool().value_unsafe();
        } else if (key == "subtasks") {
            fields.subtasks = subtasksFrom(member.value);
        }
    }
    return Subtask(std::move(fields));
}

Todo readTodo(simdjson::dom::object json)
{
    Todo::Fields fields;
    for (const simdjson::dom::key_value_pair member : json) {
        const std::string_view key = member.key;
        const element value = member.value;
        // Same member rules as readSubtask; isDaily is true only for a boolean true, and any other
        // type reads as false without throwing.
        if (key == "name")
            fields.name = textOrNull(value, key);
        else if (key == "id")
            fields.id = asInt(value);
        else if (key == "content")
            fields.content = textOrNull(value, key);
        else if (key == "level")
            fields.level = asInt(value);
        else if (key == "subtasks")
            fields.subtasks = subtasksFrom(value);
        else if (key == "createTime")
            fields.createTime = asDate(value);
        else if (key == "completeTime")
            fields.completeTime = asDate(value);
        else if (key == "owner")
            fields.owner = asInt(value);
        else if (key == "status")
            fields.status = asInt(value);
        else if (key == "index")
            fields.index = asInt(value);
        else if (key == "color")
            fields.color = textOrNull(value, key);
        else if (key == "startTime")
            fields.startTime = asDate(value);
        else if (key == "templateId")
            fields.templateId = asInt(value);
        else if (key == "isDaily")
            fields.isDaily = value.type() == element_type::BOOL && value.get_bool().value_unsafe();
    }
    return Todo(std::move(fields));
}

QList<Todo> readItems(element value)
{
    QList<Todo> todos;
    // A null items member gives an empty list; any other non-array throws, and each element must
    // be an object.
    if (value.type() == element_type::NULL_VALUE)
        return todos;
    if (value.type() != element_type::ARRAY)
        fail("items", "a list");
    const simdjson::dom::array list = value.get_array().value_unsafe();
    todos.reserve(static_cast<qsizetype>(list.size()));
    for (const element todo : list) {
        if (todo.type() != element_type::OBJECT)
            fail("items", "an object");
        todos.append(readTodo(todo.get_object().value_unsafe()));
    }
    return todos;
}

} // namespace

std::optional<MyDataResponse> MyDataResponse::fromJsonText(QByteArrayView text,
    const std::function<QDateTime()>& now)
{
    // Empty text gives nullopt at once, leaving its meaning to fromJson.
    if (text.isEmpty())
        return std::nullopt;
    // A fresh parser per call; the elements read below point into its buffers, so they are used
    // only while it is in scope.
    simdjson::dom::parser parser;
    simdjson::dom::object bundle;
    // Text simdjson cannot parse, or whose top level is not an object, gives nullopt.
    if (parser.parse(text.data(), static_cast<size_t>(text.size())).get_object().get(bundle) != simdjson::SUCCESS)
        return std::nullopt;
    try {
        QList<Todo> items;
        // The four other members are copied in minified form into a small JSON text for _read, and
        // any other key is dropped. Example: {"user":null,"items":[],"flag":1,"rewardItems":[]}
        // gives {"user":null,"rewardItems":[]}.
        std::string rest = "{";
        for (const simdjson::dom::key_value_pair member : bundle) {
            if (member.key == "items") {
                items = readItems(member.value);
            } else if (member.key == "user" || member.key == "rewardItems" || member.key == "rewardPools"
                || member.key == "time") {
                // rest holds only "{" before the first copied member, so a comma goes in only
                // between members.
                if (rest.size() > 1)
                    rest += ',';
                rest.append("\"").append(member.key).append("\":").append(simdjson::minify(member.value));
            }
        }
        rest += '}';
        // items is always given here, empty when the text had none, so _read does not look for
        // that member.
        return _read(QJsonDocument::fromJson(QByteArray::fromStdString(rest)).object(), std::move(items));
    } catch (const std::exception& error) {
        // A bad task, a bad date or a failure inside _read all end in the empty bundle stamped
        // with now().
        return _unreadable(error, now);
    }
}

} // namespace tandrel
