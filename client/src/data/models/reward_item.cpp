/*
 * Converts a reward record between a JSON object and ordered JSON, and gives it an equality and a
 * hash that agree, so records can serve as keys in Qt hashes and sets. fromJson reads each
 * nullable member through the shared field helpers. toJson writes the members in a fixed order.
 */
#include "data/models/reward_item.h"

#include "data/models/json_fields.h"
#include "data/models/record_hash.h"

using namespace Qt::StringLiterals;

namespace tandrel {

RewardItem RewardItem::fromJson(const QJsonObject& json)
{
    return RewardItem({
        .name = json::textOrNull(json, "name"_L1),
        .id = json::numberOrNull(json, "id"_L1),
        .level = json::numberOrNull(json, "level"_L1),
        .owner = json::numberOrNull(json, "owner"_L1),
    });
}

OrderedJson RewardItem::toJson() const
{
    // Keys come out as name, id, level, owner, in this order, whatever order the input used.
    return OrderedJson::object()
        .insert(u"name"_s, m_fields.name)
        .insert(u"id"_s, m_fields.id)
        .insert(u"level"_s, m_fields.level)
        .insert(u"owner"_s, m_fields.owner);
}

bool operator==(const RewardItem& a, const RewardItem& b)
{
    return a.m_fields.name == b.m_fields.name && a.m_fields.id == b.m_fields.id && a.m_fields.level == b.m_fields.level
        && a.m_fields.owner == b.m_fields.owner;
}

size_t qHash(const RewardItem& item, size_t seed)
{
    // Folds the same four fields that operator== compares, so equal items hash equally; a missing
    // field goes in as hashOptional's fixed marker.
    return qHashMulti(seed, hashOptional(item.name()), hashOptional(item.id()), hashOptional(item.level()),
        hashOptional(item.owner()));
}

} // namespace tandrel
