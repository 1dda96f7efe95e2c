/*
 * Calls the legacy reward endpoints for points, the reward pool and item deletion. Each call
 * catches transport errors, logs one line and answers null or false, and it judges the status
 * itself. Answers are read with _parseInt or RewardPool::fromJson.
 */
#include "data/repositories/reward_repository.h"

#include "core/api_client.h"
#include "core/state/container.h"
#include "data/models/json_fields.h"
#include "data/ordered_json.h"
#include "data/repositories/repository_support.h"

using namespace Qt::StringLiterals;

namespace tandrel {

RewardRepository::RewardRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) { }

std::optional<qint64> RewardRepository::_parseInt(const QJsonValue& value)
{
    // Numbers go through json::truncatedNumber; text is trimmed and read in base 10, so " 42 "
    // gives 42, while "4.2", booleans and objects give null.
    if (value.isDouble())
        return json::truncatedNumber(value);
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

QCoro::Task<std::optional<qint64>> RewardRepository::addPoints(qint64 amount)
{
    HttpResponse response;
    try {
        // The body is the bare number: an amount of 150 is sent as the text 150, not wrapped in an
        // object.
        response = co_await m_client->send("POST", u"/Reward/points"_s, OrderedJson(amount).serialize(), anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("Error adding points: ", error);
        co_return std::nullopt;
    }
    if (response.statusCode != 200)
        co_return std::nullopt;
    co_return _parseInt(response.data());
}

QCoro::Task<std::optional<RewardPool>> RewardRepository::savePool(QStringList rewards)
{
    OrderedJson list = OrderedJson::array();
    for (const QString& reward : rewards)
        list.append(reward);
    // Serialized as {"rewards":[...]} with the rewards in the order given; an empty list still
    // sends an empty array.
    const QByteArray body = OrderedJson::object().insert(u"rewards"_s, std::move(list)).serialize();
    HttpResponse response;
    try {
        response = co_await m_client->send("POST", u"/Reward/pool"_s, body, anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("Error saving reward pool: ", error);
        co_return std::nullopt;
    }
    const QJsonValue answer = response.data();
    // A 200 whose body is not an object also gives null, the same as a rejected status.
    if (response.statusCode != 200 || !answer.isObject())
        co_return std::nullopt;
    co_return RewardPool::fromJson(answer.toObject());
}

QCoro::Task<bool> RewardRepository::deleteItem(qint64 id)
{
    try {
        const HttpResponse response
            = co_await m_client->send("DELETE", u"/Reward/%1"_s.arg(id), std::nullopt, anyStatus());
        // Only 204 counts as deleted; any other status, 200 included, answers false.
        co_return response.statusCode == 204;
    } catch (const HttpError& error) {
        logTransportFailure("Error deleting reward item: ", error);
        co_return false;
    }
}

const state::Provider<std::shared_ptr<RewardRepository>> rewardRepositoryProvider{
    "rewardRepositoryProvider",
    [](state::Ref& ref) { return std::make_shared<RewardRepository>(ref.watch(apiClientProvider)); }};

} // namespace tandrel
