#include "data/repositories/v2_repository.h"

#include "core/api_client.h"
#include "core/state/container.h"
#include "data/models/json_fields.h"
#include "data/repositories/repository_support.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

std::optional<QDateTime> v2Date(const QJsonValue& value)
{
    // Non-text or empty text gives null, as does text json::parseIsoDate cannot read; a parsed
    // date is shifted to local time.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    const auto date = json::parseIsoDate(value.toString());
    if (!date)
        return std::nullopt;
    return date->toLocalTime();
}

// Steps as the v2 endpoints take them: blank leaves dropped, contents trimmed.
OrderedJson v2Steps(const std::optional<QList<Subtask>>& steps, bool withState)
{
    OrderedJson list = OrderedJson::array();
    // With withState false, as when creating tasks, each step carries only its trimmed content;
    // with it true, an id when the step has one, then content, then isComplete.
    for (const Subtask& step : dropBlankSubtasks(steps.value_or(QList<Subtask>()))) {
        OrderedJson out = OrderedJson::object();
        if (withState && step.id())
            out.insert(u"id"_s, *step.id());
        out.insert(u"content"_s, step.content().value_or(QString()).trimmed());
        if (withState)
            out.insert(u"isComplete"_s, step.isComplete());
        list.append(std::move(out));
    }
    return list;
}

bool isObjectAnswer(const HttpResponse& response, int status)
{
    // Both the exact status and an object body are required; a 200 with a list fails this.
    return response.statusCode == status && response.data().isObject();
}

} // namespace

V2ApiException::V2ApiException(QString code, QString message, std::optional<int> statusCode)
    : std::runtime_error(u"V2ApiException(%1: %2)"_s.arg(code, message).toStdString()),
      m_code(std::move(code)), m_message(std::move(message)), m_statusCode(statusCode)
{
}

bool V2ApiException::alreadyCompleted() const
{
    // Either the task-level code or the step-level code counts as already completed.
    return m_code == "TASK_ALREADY_COMPLETED"_L1 || m_code == "SUBTASK_ALREADY_COMPLETED"_L1;
}

bool V2ApiException::poolEmpty() const
{
    return m_code == "POOL_EMPTY"_L1;
}

bool V2ApiException::insufficientPoints() const
{
    return m_code == "INSUFFICIENT_POINTS"_L1;
}

bool V2CompleteResult::completedWholeTask() const
{
    // A breakdown line with reason task, or a returned task already marked completed, means the
    // whole task is done.
    const bool taskReason = std::any_of(breakdown.cbegin(), breakdown.cend(),
        [](const PointsReason& line) { return line.reason == "task"_L1; });
    return taskReason || task.isCompleted();
}

Todo todoFromV2(const QJsonObject& json)
{
    std::optional<QList<Subtask>> steps;
    const QJsonValue stepsJson = json.value("subtasks"_L1);
    // Without a subtasks array the task keeps null steps, which differs from an empty list;
    // non-object elements are skipped.
    if (stepsJson.isArray()) {
        QList<Subtask> flat;
        for (const QJsonValue& element : stepsJson.toArray()) {
            if (!element.isObject())
                continue;
            const QJsonObject step = element.toObject();
            const QJsonValue complete = step.value("isComplete"_L1);
            // An absent or null isComplete reads as false; any other non-boolean stops the whole
            // parse.
            if (!complete.isUndefined() && !complete.isNull() && !complete.isBool())
                throw JsonFormatError("isComplete: expected a boolean");
            flat.append(Subtask({
                .id = json::numberOrNull(step, "id"_L1),
                .content = json::textOrNull(step, "content"_L1),
                .isComplete = complete.toBool(false),
            }));
        }
        // Blank steps are dropped after parsing, so the list can end up shorter than the array.
        steps = dropBlankSubtasks(flat);
    }

    // Endpoint names map to model fields: createdAt, completedAt and startedAt to the times,
    // sortIndex to index. isDaily is true only for a JSON true, so 1 or "true" reads as false.
    return Todo({
        .name = json::textOrNull(json, "name"_L1),
        .id = json::numberOrNull(json, "id"_L1),
        .content = json::textOrNull(json, "content"_L1),
        .level = json::numberOrNull(json, "level"_L1),
        .subtasks = std::move(steps),
        .createTime = v2Date(json.value("createdAt"_L1)),
        .completeTime = v2Date(json.value("completedAt"_L1)),
        .status = json::numberOrNull(json, "status"_L1),
        .index = json::numberOrNull(json, "sortIndex"_L1),
        .color = colorFromV2(json::textOrNull(json, "color"_L1)),
        .startTime = v2Date(json.value("startedAt"_L1)),
        .isDaily = json.value("isDaily"_L1) == QJsonValue(true),
    });
}

QString colorToV2(const std::optional<QString>& color)
{
    const QString text = color.value_or(QString()).trimmed();
    // Blank text comes back empty, and text already starting with # comes back as it is, trimmed.
    if (text.isEmpty() || text.startsWith(u'#'))
        return text;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return QString();
    // Decimal text becomes eight uppercase hex digits: "255" gives #000000FF and "4294901760"
    // gives #FFFF0000; text that is not a decimal integer gives an empty string.
    return u'#' + QString::number(static_cast<quint32>(value), 16).toUpper().rightJustified(8, u'0');
}

std::optional<QString> colorFromV2(const std::optional<QString>& color)
{
    // Null, and text without a leading #, pass through unchanged.
    if (!color || !color->startsWith(u'#'))
        return color;
    static const QRegularExpression hexDigits(u"^[0-9A-Fa-f]{1,16}$"_s);
    const QString digits = color->mid(1);
    // One to sixteen hex digits are accepted; anything else, such as #GG0000 or a bare #, gives
    // null.
    if (!hexDigits.match(digits).hasMatch())
        return std::nullopt;
    quint64 value = digits.toULongLong(nullptr, 16);
    // Six-digit colors get the top eight bits set: #FF0000 becomes 0xFFFF0000, written as
    // 4294901760, while #FFFF0000 keeps its value and gives the same text. Only the low 32 bits
    // are kept.
    if (color->size() == 7)
        value |= 0xFF000000u;
    return QString::number(static_cast<quint32>(value));
}

OrderedJson v2PatchBody(const Todo& todo, bool reopen)
{
    OrderedJson body = OrderedJson::object();
    // A blank name is left out rather than sent empty; content, status, level and color are sent
    // only when the model has them.
    const QString name = todo.name().value_or(QString()).trimmed();
    if (!name.isEmpty())
        body.insert(u"name"_s, name);
    if (todo.content())
        body.insert(u"content"_s, *todo.content());
    if (todo.status())
        body.insert(u"status"_s, *todo.status());
    if (todo.level())
        body.insert(u"level"_s, *todo.level());
    if (todo.color())
        body.insert(u"color"_s, colorToV2(todo.color()));
    // completed:false is sent only when reopening.
    if (reopen)
        body.insert(u"completed"_s, false);
    // daily and subtasks are always present; steps are sent with their completion state and with
    // ids where they have them, or as an empty list when the task has none.
    body.insert(u"daily"_s, todo.isDaily());
    body.insert(u"subtasks"_s, v2Steps(todo.subtasks(), true));
    return body;
}

V2Repository::V2Repository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) { }

QCoro::Task<std::optional<V2CreateResult>> V2Repository::createTasks(QList<Todo> todos)
{
    OrderedJson items = OrderedJson::array();
    for (const Todo& todo : todos) {
        OrderedJson item = OrderedJson::object();
        // Name and content are always sent, empty when unset; color is sent only when non-empty,
        // and steps go without ids or state.
        item.insert(u"name"_s, todo.name().value_or(QString()).trimmed());
        item.insert(u"content"_s, todo.content().value_or(QString()));
        if (!todo.color().value_or(QString()).isEmpty())
            item.insert(u"color"_s, colorToV2(todo.color()));
        if (todo.level())
            item.insert(u"level"_s, *todo.level());
        if (todo.status())
            item.insert(u"status"_s, *todo.status());
        item.insert(u"subtasks"_s, v2Steps(todo.subtasks(), false));
        items.append(std::move(item));
    }
    const QByteArray body = OrderedJson::object().insert(u"items"_s, std::move(items)).serialize();

    HttpResponse response;
    try {
        response = co_await m_client->send("POST", u"/api/v2/tasks"_s, body, anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("v2 createTasks: ", error);
        co_return std::nullopt;
    }
    // Creation is accepted only as a 201 with an object body; any other answer gives null.
    if (!isObjectAnswer(response, 201))
        co_return std::nullopt;

    const QJsonObject answer = response.data().toObject();
    const QJsonValue created = answer.value("items"_L1);
    // A 201 object without an items list raises JsonFormatError.
    if (!created.isArray())
        throw JsonFormatError("items: expected a list");
    V2CreateResult result;
    for (const QJsonValue& item : created.toArray())
        result.items.append(todoFromV2(json::object(item, "items"_L1)));
    // Missing totals default to 0.
    result.pointsDelta = json::numberOrNull(answer, "pointsDelta"_L1).value_or(0);
    result.points = json::numberOrNull(answer, "points"_L1).value_or(0);
    co_return result;
}

QCoro::Task<std::optional<Todo>> V2Repository::getTask(qint64 id)
{
    HttpResponse response;
    try {
        response = co_await m_client->send("GET", u"/api/v2/tasks/%1"_s.arg(id), std::nullopt, anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("v2 getTask: ", error);
        co_return std::nullopt;
    }
    if (!isObjectAnswer(response, 200))
        co_return std::nullopt;
    co_return todoFromV2(response.data().toObject());
}

QCoro::Task<std::optional<Todo>> V2Repository::updateTask(Todo todo, bool reopen)
{
    // A task without an id is never sent, and the result is null.
    if (!todo.id())
        co_return std::nullopt;
    co_return co_await _patchTask(*todo.id(), v2PatchBody(todo, reopen).serialize(), "v2 updateTask: ");
}

QCoro::Task<std::optional<Todo>> V2Repository::saveSubtasks(qint64 taskId, QList<Subtask> steps)
{
    // The patch body holds only the steps, so no other task field is sent.
    const QByteArray body = OrderedJson::object().insert(u"subtasks"_s, v2Steps(steps, true)).serialize();
    co_return co_await _patchTask(taskId, body, "v2 saveSubtasks: ");
}

QCoro::Task<std::optional<Todo>> V2Repository::_patchTask(qint64 id, QByteArray body, const char* prefix)
{
    HttpResponse response;
    try {
        response = co_await m_client->send("PATCH", u"/api/v2/tasks/%1"_s.arg(id), body, anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure(prefix, error);
        co_return std::nullopt;
    }
    // _throwIfError always throws, so the parsing below runs only for a 200 object answer;
    // transport errors, unlike these, give null.
    if (!isObjectAnswer(response, 200))
        _throwIfError(response);
    co_return todoFromV2(response.data().toObject());
}

QCoro::Task<V2CompleteResult> V2Repository::completeTask(qint64 id)
{
    // There is no catch here: transport errors reach the caller as the client raises them.
    const HttpResponse response
        = co_await m_client->send("POST", u"/api/v2/tasks/%1/complete"_s.arg(id), std::nullopt, anyStatus());
    co_return _parseComplete(response);
}

QCoro::Task<V2CompleteResult> V2Repository::completeSubtask(qint64 taskId, qint64 stepId)
{
    const HttpResponse response = co_await m_client->send("POST",
        u"/api/v2/tasks/%1/subtasks/%2/complete"_s.arg(taskId).arg(stepId), std::nullopt, anyStatus());
    co_return _parseComplete(response);
}

QCoro::Task<std::optional<qint64>> V2Repository::getDrawCost()
{
    HttpResponse response;
    try {
        response = co_await m_client->send("GET", u"/api/v2/me"_s, std::nullopt, anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("v2 getDrawCost: ", error);
        co_return std::nullopt;
    }
    // A non-200 or non-object answer gives null; the drawCost value is read by _asInt.
    if (!isObjectAnswer(response, 200))
        co_return std::nullopt;
    co_return _asInt(response.data().toObject().value("drawCost"_L1));
}

QCoro::Task<bool> V2Repository::setDrawCost(qint64 cost)
{
    const QByteArray body = OrderedJson::object().insert(u"drawCost"_s, cost).serialize();
    try {
        const HttpResponse response = co_await m_client->send("PATCH", u"/api/v2/me"_s, body, anyStatus());
        // Only 200 counts as saved.
        co_return response.statusCode == 200;
    } catch (const HttpError& error) {
        logTransportFailure("v2 setDrawCost: ", error);
        co_return false;
    }
}

QCoro::Task<V2DrawResult> V2Repository::draw()
{
    const HttpResponse response = co_await m_client->send("POST", u"/api/v2/rewards/draw"_s, std::nullopt, anyStatus());
    if (!isObjectAnswer(response, 200))
        _throwIfError(response);

    const QJsonObject answer = response.data().toObject();
    // The item must be an object; level defaults to 0, and owner is always 0 in the result.
    const QJsonObject item = json::object(answer.value("item"_L1), "item"_L1);
    const QJsonValue probability = answer.value("probability"_L1);
    // A missing or null probability reads as 0; any other non-number raises JsonFormatError.
    if (!probability.isUndefined() && !probability.isNull() && !probability.isDouble())
        throw JsonFormatError("probability: expected a number");
    co_return V2DrawResult{
        .item = RewardItem({
            .name = json::textOrEmpty(item, "name"_L1),
            .id = json::number(item, "id"_L1),
            .level = json::numberOrNull(item, "level"_L1).value_or(0),
            .owner = 0,
        }),
        .points = json::number(answer, "points"_L1),
        .probability = probability.toDouble(0),
    };
}

V2CompleteResult V2Repository::_parseComplete(const HttpResponse& response)
{
    if (!isObjectAnswer(response, 200))
        _throwIfError(response);

    const QJsonObject answer = response.data().toObject();
    V2CompleteResult result;
    result.task = todoFromV2(json::object(answer.value("task"_L1), "task"_L1));
    const QJsonValue breakdown = answer.value("breakdown"_L1);
    // A missing or non-list breakdown leaves it empty; non-object lines are skipped, and each
    // line's delta and reason default to 0 and empty text.
    if (breakdown.isArray()) {
        for (const QJsonValue& line : breakdown.toArray()) {
            if (!line.isObject())
                continue;
            const QJsonObject entry = line.toObject();
            result.breakdown.append(PointsReason{
                .delta = json::numberOrNull(entry, "delta"_L1).value_or(0),
                .reason = json::textOrEmpty(entry, "reason"_L1),
            });
        }
    }
    // Unlike createTasks, pointsDelta and points are read with json::number and are not defaulted.
    result.pointsDelta = json::number(answer, "pointsDelta"_L1);
    result.points = json::number(answer, "points"_L1);
    return result;
}

void V2Repository::_throwIfError(const HttpResponse& response)
{
    const QJsonValue body = response.data();
    // An answer shaped {"error":{"code":...,"message":...}} keeps its code and message, with ERROR
    // and a fixed failure text as fallbacks for fields that are not text.
    const QJsonValue error = body.isObject() ? body.toObject().value("error"_L1) : QJsonValue();
    if (error.isObject()) {
        const QJsonObject envelope = error.toObject();
        const QJsonValue code = envelope.value("code"_L1);
        const QJsonValue message = envelope.value("message"_L1);
        throw V2ApiException(code.isString() ? code.toString() : u"ERROR"_s,
            message.isString() ? message.toString() : u"请求失败"_s, response.statusCode);
    }
    // Without that envelope the code is built from the status, e.g. 404 gives HTTP_404; a 200
    // whose body is a list gives HTTP_200.
    throw V2ApiException(u"HTTP_%1"_s.arg(response.statusCode), u"请求失败（%1）"_s.arg(response.statusCode),
        response.statusCode);
}

const state::Provider<std::shared_ptr<V2Repository>> v2RepositoryProvider{
    "v2RepositoryProvider",
    [](state::Ref& ref) { return std::make_shared<V2Repository>(ref.watch(apiClientProvider)); }};

} // namespace tandrel
