#pragma once

#include "data/ordered_json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tandrel {

// A won reward in the user's inventory.
class RewardItem {
public:
    struct Fields {
        std::optional<QString> name {};
        std::optional<qint64> id {};
        std::optional<qint64> level {};
        std::optional<qint64> owner {};
    };

    RewardItem() = default;
    explicit RewardItem(Fields fields) : m_fields(std::move(fields)) { }

    const std::optional<QString>& name() const { return m_fields.name; }
    const std::optional<qint64>& id() const { return m_fields.id; }
    const std::optional<qint64>& level() const { return m_fields.level; }
    const std::optional<qint64>& owner() const { return m_fields.owner; }

    // The integers must be numbers or null, the name text or null (JsonFormatError otherwise).
    static RewardItem fromJson(const QJsonObject& json);
    OrderedJson toJson() const;

    friend bool operator==(const RewardItem& a, const RewardItem& b);

private:
    Fields m_fields;
};

size_t qHash(const RewardItem& item, size_t seed = 0);

} // namespace tandrel
