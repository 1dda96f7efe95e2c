/*
 * Saves the whole tip list with one POST and parses the list the server returns. setTips
 * serializes each tip with toJson into a bare JSON array and passes a 200 array answer to
 * _parseTips.
 */
#include "data/repositories/tip_repository.h"

#include "core/api_client.h"
#include "core/state/container.h"
#include "data/models/json_fields.h"
#include "data/ordered_json.h"
#include "data/repositories/repository_support.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace tandrel {

TipRepository::TipRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) { }

QList<Tip> TipRepository::_parseTips(const QJsonArray& list)
{
    QList<Tip> tips;
    for (const QJsonValue& tip : list)
        tips.append(Tip::fromJson(json::object(tip, "tips"_L1)));
    return tips;
}

QCoro::Task<std::optional<QList<Tip>>> TipRepository::setTips(QList<Tip> tips)
{
    OrderedJson list = OrderedJson::array();
    for (const Tip& tip : tips)
        list.append(tip.toJson());
    HttpResponse response;
    try {
        response = co_await m_client->send("POST", u"/api/Tip"_s, list.serialize(), anyStatus());
    } catch (const HttpError& error) {
        logTransportFailure("Error saving tips: ", error);
        co_return std::nullopt;
    }
    const QJsonValue answer = response.data();
    // An empty input still sends [] and, on a 200 list answer, returns the parsed list.
    if (response.statusCode != 200 || !answer.isArray())
        co_return std::nullopt;
    co_return _parseTips(answer.toArray());
}

const state::Provider<std::shared_ptr<TipRepository>> tipRepositoryProvider{
    "tipRepositoryProvider",
    [](state::Ref& ref) { return std::make_shared<TipRepository>(ref.watch(apiClientProvider)); }};

} // namespace tandrel
