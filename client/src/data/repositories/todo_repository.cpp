/*
 * Calls the legacy FocusItem task endpoints: the day's account bundle, the focus task, reordering,
 * deleting and the list of completed tasks. Each call asks for any status, catches transport
 * errors with one log line, and turns the status into its result. The expected status differs by
 * call: 200 for the reads and for focus, 204 for reorder and delete.
 */
#include "data/repositories/todo_repository.h"

#include "core/api_client.h"
#include "core/state/container.h"
#include "data/models/json_fields.h"
#include "data/ordered_json.h"
#include "data/repositories/repository_support.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tandrel {

TodoRepository::TodoRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) { }

QCoro::Task<std::optional<MyDataResponse>> TodoRepository::getMyData(QString todayKey)
{
    RequestOptions options = anyStatus();
    // The day key goes into the TodayStr query parameter unchanged.
    options.query.addQueryItem(u"TodayStr"_s, todayKey);
    HttpResponse response;
    try {
        response = co_await m_client->send("GET", u"/FocusItem/getmydataV2"_s, std::nullopt, options);
    } catch (const HttpError& error) {
        logTransportFailure("Error fetching data: ", error);
        co_return std::nullopt;
    }
    if (response.statusCode != 200)
        co_return std::nullopt;
    // A JSON answer is first given to the direct text decoder; if that yields nothing, the parsed
    // body must be an object for MyDataResponse::fromJson.
    if (response.isJson()) {
        if (auto bundle = MyDataResponse::fromJsonText(response.body))
            co_return bundle;
    }
    const QJsonValue body = response.data();
    if (!body.isObject())
        co_return std::nullopt;
    co_return MyDataResponse::fromJson(body.toObject());
}

QCoro::Task<bool> TodoRepository::setFocus(qint64 id)
{
    try {
        const HttpResponse response
            = co_await m_client->send("POST", u"/FocusItem/setfocus"_s, OrderedJson(id).serialize(), anyStatus());
        co_return response.statusCode == 200;
    } catch (const HttpError& error) {
        logTransportFailure("Error setting focus todo: ", error);
        co_return false;
    }
}

QCoro::Task<bool> TodoRepository::updateIndex(QHash<qint64, qint64> positions)
{
    // In id order, so that the same change always reads the same.
    QList<qint64> ids = positions.keys();
    std::sort(ids.begin(), ids.end());
    OrderedJson body = OrderedJson::object();
    for (const qint64 id : ids)
        body.insert(QString::number(id), positions.value(id));
    try {
        const HttpResponse response
            = co_await m_client->send("PUT", u"/FocusItem/updateindex"_s, body.serialize(), anyStatus());
        // Only 204 counts as success, unlike setFocus, which wants 200.
        co_return response.statusCode == 204;
    } catch (const HttpError& error) {
        logTransportFailure("Error updating indices: ", error);
        co_return false;
    }
}

QCoro::Task<bool> TodoRepository::deleteTodo(qint64 id)
{
    try {
        const HttpResponse response
            = co_await m_client->send("DELETE", u"/FocusItem/%1"_s.arg(id), std::nullopt, anyStatus());
        // Only 204 counts as deleted.
        co_return response.statusCode == 204;
    } catch (const HttpError& error) {
        logTransportFailure("Error deleting todo: ", error);
        co_return false;
    }
}

QCoro::Task<std::optional<QList<Todo>>> TodoRepository::getCompleted()
{
    HttpResponse response;
    try {
        response = co_await m_client->send("GET", u"/FocusItem"_s, std::nullopt, anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("Error fetching completed todos: ", error);
        co_return std::nullopt;
    }
    if (response.statusCode != 200)
        co_return std::nullopt;
    const QJsonValue body = response.data();
    // A 200 answer that is not a list raises JsonFormatError instead of answering null.
    if (!body.isArray())
        throw JsonFormatError("completed todos: expected a list");
    QList<Todo> todos;
    for (const QJsonValue& todo : body.toArray())
        todos.append(Todo::fromJson(json::object(todo, "completed todos"_L1)));
    co_return todos;
}

const state::Provider<std::shared_ptr<TodoRepository>> todoRepositoryProvider{
    "todoRepositoryProvider",
    [](state::Ref& ref) { return std::make_shared<TodoRepository>(ref.watch(apiClientProvider)); }};

} // namespace tandrel
