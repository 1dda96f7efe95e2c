#pragma once

#include "data/ordered_json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandrel {

// The user's reward pool; a name may occur several times, its share of the pool is its count.
class RewardPool {
public:
    struct Fields {
        std::optional<qint64> id {};
        QStringList rewards {};
        std::optional<qint64> owner {};
    };

    RewardPool() = default;
    explicit RewardPool(Fields fields) : m_fields(std::move(fields)) { }

    const std::optional<qint64>& id() const { return m_fields.id; }
    const QStringList& rewards() const { return m_fields.rewards; }
    const std::optional<qint64>& owner() const { return m_fields.owner; }

    // `rewards` missing or null is empty; every element must be text (JsonFormatError otherwise).
    static RewardPool fromJson(const QJsonObject& json);
    OrderedJson toJson() const;

    friend bool operator==(const RewardPool& a, const RewardPool& b)
    {
        return a.m_fields.id == b.m_fields.id && a.m_fields.owner == b.m_fields.owner
            && a.m_fields.rewards == b.m_fields.rewards;
    }

private:
    Fields m_fields;
};

size_t qHash(const RewardPool& pool, size_t seed = 0);

} // namespace tandrel
