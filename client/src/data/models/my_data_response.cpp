/*
 * Reads and writes the account data bundle. fromJson hands the object to _read, which builds every
 * member and lets any JsonFormatError out; fromJson catches it and falls back to _unreadable, so
 * one bad member empties the whole bundle rather than only that member.
 */
#include "data/models/my_data_response.h"

#include "data/data_logging.h"
#include "data/models/json_fields.h"

#include <QJsonArray>

#include <exception>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

// Missing or null is the empty list; otherwise a list of objects, each read with `read`.
template <class T, class Read>
QList<T> listOf(const QJsonObject& json, QLatin1StringView key, Read read)
{
    QList<T> result;
    const QJsonValue list = json.value(key);
    if (list.isUndefined() || list.isNull())
        return result;
    if (!list.isArray())
        throw JsonFormatError(QStringLiteral("%1: expected a list").arg(key).toStdString());
    // Each element must be an object; json::object throws otherwise, naming the list's key.
    for (const QJsonValue& element : list.toArray())
        result.append(read(json::object(element, key)));
    return result;
}

template <class T>
OrderedJson listJson(const QList<T>& records)
{
    OrderedJson list = OrderedJson::array();
    for (const T& record : records)
        list.append(record.toJson());
    return list;
}

} // namespace

MyDataResponse MyDataResponse::fromJson(const QJsonObject& json, const std::function<QDateTime()>& now)
{
    try {
        // Passing nullopt makes _read take the items from the JSON itself.
        return _read(json, std::nullopt);
    } catch (const std::exception& error) {
        // Any std::exception is caught, not only JsonFormatError.
        return _unreadable(error, now);
    }
}

MyDataResponse MyDataResponse::_read(const QJsonObject& json, std::optional<QList<Todo>> items)
{
    const QJsonValue user = json.value("user"_L1);
    // A missing or null user is kept as nullopt; time has no such fallback, so a bundle without a
    // readable time is unreadable as a whole.
    return MyDataResponse({
        .user = user.isUndefined() || user.isNull()
            ? std::nullopt
            : std::optional<User>(User::fromJson(json::object(user, "user"_L1))),
        .items = items ? std::move(*items) : listOf<Todo>(json, "items"_L1, &Todo::fromJson),
        .rewardItems = listOf<RewardItem>(json, "rewardItems"_L1, &RewardItem::fromJson),
        .rewardPools = listOf<RewardPool>(json, "rewardPools"_L1, &RewardPool::fromJson),
        .time = json::isoDate(json, "time"_L1),
    });
}

MyDataResponse MyDataResponse::_unreadable(const std::exception& error, const std::function<QDateTime()>& now)
{
    qCDebug(lcData).noquote() << "Error parsing MyDataResponse: " + QString::fromUtf8(error.what());
    // Only time is set; the user is nullopt and every list is empty.
    return MyDataResponse({.time = now()});
}

OrderedJson MyDataResponse::toJson() const
{
    // A missing user is written as a default OrderedJson; the date goes out through
    // json::writeDate.
    return OrderedJson::object()
        .insert(u"user"_s, m_fields.user ? m_fields.user->toJson() : OrderedJson())
        .insert(u"items"_s, listJson(m_fields.items))
        .insert(u"rewardItems"_s, listJson(m_fields.rewardItems))
        .insert(u"rewardPools"_s, listJson(m_fields.rewardPools))
        .insert(u"time"_s, json::writeDate(m_fields.time));
}

bool operator==(const MyDataResponse& a, const MyDataResponse& b)
{
    return a.m_fields.user == b.m_fields.user && a.m_fields.items == b.m_fields.items
        && a.m_fields.rewardItems == b.m_fields.rewardItems && a.m_fields.rewardPools == b.m_fields.rewardPools
        && a.m_fields.time == b.m_fields.time;
}

} // namespace tandrel
