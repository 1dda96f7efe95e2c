/*
 * Reads the signed-in account from service JSON and writes it for the local cache. Most members
 * are read with helpers for required values. password falls back to empty text, and description
 * may come from either of two keys. toJson leaves the password out, so when the service sent one,
 * a user read back from the cache has an empty password and differs from the fetched one under
 * both operator== and qHash.
 */
#include "data/models/user.h"

#include "data/models/json_fields.h"
#include "data/models/record_hash.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace tandrel {

User User::fromJson(const QJsonObject& json)
{
    const QJsonValue userDescription = json.value("userDescription"_L1);
    // Any non-null userDescription, even one of the wrong type, is used instead of description.
    // For example, {"userDescription": null, "description": "x"} yields "x".
    const bool ownDescription = !userDescription.isUndefined() && !userDescription.isNull();

    QList<Tip> tips;
    const QJsonValue tipsJson = json.value("tips"_L1);
    // A missing or null tips member gives an empty list, which toJson writes as [].
    if (!tipsJson.isUndefined() && !tipsJson.isNull()) {
        if (!tipsJson.isArray())
            throw JsonFormatError("tips: expected a list");
        for (const QJsonValue& tip : tipsJson.toArray())
            tips.append(Tip::fromJson(json::object(tip, "tips"_L1)));
    }

    return User({
        .id = json::number(json, "id"_L1),
        .name = json::text(json, "name"_L1),
        .password = json::textOrEmpty(json, "password"_L1),
        .description = json::textOrNull(json, ownDescription ? "userDescription"_L1 : "description"_L1),
        .createTime = json::isoDate(json, "createTime"_L1),
        .focusItemId = json::number(json, "focusItemId"_L1),
        .lastFocusTime = json::isoDate(json, "lastFocusTime"_L1),
        .points = json::number(json, "points"_L1),
        .tips = std::move(tips),
    });
}

OrderedJson User::toJson() const
{
    OrderedJson tips = OrderedJson::array();
    for (const Tip& tip : m_fields.tips)
        tips.append(tip.toJson());
    // description is written under the plain key, and reading it back works through the fallback
    // in fromJson.
    return OrderedJson::object()
        .insert(u"id"_s, m_fields.id)
        .insert(u"description"_s, m_fields.description)
        .insert(u"name"_s, m_fields.name)
        .insert(u"createTime"_s, json::writeDate(m_fields.createTime))
        .insert(u"focusItemId"_s, m_fields.focusItemId)
        .insert(u"lastFocusTime"_s, json::writeDate(m_fields.lastFocusTime))
        .insert(u"points"_s, m_fields.points)
        .insert(u"tips"_s, std::move(tips));
}

bool operator==(const User& a, const User& b)
{
    const User::Fields& x = a.m_fields;
    const User::Fields& y = b.m_fields;
    return x.id == y.id && x.name == y.name && x.password == y.password && x.description == y.description
        && x.createTime == y.createTime && x.focusItemId == y.focusItemId && x.lastFocusTime == y.lastFocusTime
        && x.points == y.points && x.tips == y.tips;
}

size_t qHash(const User& user, size_t seed)
{
    // The password is hashed as well, matching operator==.
    return qHashMulti(seed, user.id(), user.name(), user.password(), hashOptional(user.description()),
        user.createTime(), user.focusItemId(), user.lastFocusTime(), user.points(),
        qHashRange(user.tips().cbegin(), user.tips().cend()));
}

} // namespace tandrel
