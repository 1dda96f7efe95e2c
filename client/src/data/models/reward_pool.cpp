/*
 * Reads, writes and hashes the reward pool record. fromJson checks the rewards list itself,
 * keeping every duplicate and the original order, since a repeated name's count is its share. id
 * and owner go through the shared number helper. toJson writes id, rewards and owner in that
 * order.
 */
#include "data/models/reward_pool.h"

#include "data/models/json_fields.h"
#include "data/models/record_hash.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace tandrel {

RewardPool RewardPool::fromJson(const QJsonObject& json)
{
    QStringList rewards;
    const QJsonValue list = json.value("rewards"_L1);
    // A missing or null member gives an empty list, so toJson later writes [] where the input had
    // null.
    if (!list.isUndefined() && !list.isNull()) {
        if (!list.isArray())
            throw JsonFormatError("rewards: expected a list");
        // A single non-text element rejects the whole object; for example, ["a", 1] throws at the
        // second element.
        for (const QJsonValue& reward : list.toArray()) {
            if (!reward.isString())
                throw JsonFormatError("rewards: expected text elements");
            rewards.append(reward.toString());
        }
    }
    return RewardPool({
        .id = json::numberOrNull(json, "id"_L1),
        .rewards = std::move(rewards),
        .owner = json::numberOrNull(json, "owner"_L1),
    });
}

OrderedJson RewardPool::toJson() const
{
    OrderedJson rewards = OrderedJson::array();
    for (const QString& reward : m_fields.rewards)
        rewards.append(reward);
    return OrderedJson::object()
        .insert(u"id"_s, m_fields.id)
        .insert(u"rewards"_s, std::move(rewards))
        .insert(u"owner"_s, m_fields.owner);
}

size_t qHash(const RewardPool& pool, size_t seed)
{
    // The names are folded in order and with repeats, matching operator==, which compares the
    // lists element by element.
    return qHashMulti(seed, hashOptional(pool.id()), qHashRange(pool.rewards().cbegin(), pool.rewards().cend()),
        hashOptional(pool.owner()));
}

} // namespace tandrel
