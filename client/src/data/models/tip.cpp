/*
 * Converts a tip between JSON and ordered JSON, and hashes it over the same two fields that
 * operator== compares.
 */
#include "data/models/tip.h"

#include "data/models/json_fields.h"
#include "data/models/record_hash.h"

using namespace Qt::StringLiterals;

namespace tandrel {

Tip Tip::fromJson(const QJsonObject& json)
{
    return Tip({
        .content = json::textOrNull(json, "content"_L1),
        .confirmation = json::textOrNull(json, "confirmation"_L1),
    });
}

OrderedJson Tip::toJson() const
{
    return OrderedJson::object()
        .insert(u"content"_s, m_fields.content)
        .insert(u"confirmation"_s, m_fields.confirmation);
}

size_t qHash(const Tip& tip, size_t seed)
{
    // The seed goes in first, then content and confirmation, with a missing one as the fixed
    // marker.
    return qHashMulti(seed, hashOptional(tip.content()), hashOptional(tip.confirmation()));
}

} // namespace tandrel
