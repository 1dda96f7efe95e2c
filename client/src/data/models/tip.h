#pragma once

#include "data/ordered_json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tandrel {

// A motivational tip and the text of the button that confirms it.
class Tip {
public:
    struct Fields {
        std::optional<QString> content {};
        std::optional<QString> confirmation {};
    };

    Tip() = default;
    explicit Tip(Fields fields) : m_fields(std::move(fields)) { }

    const std::optional<QString>& content() const { return m_fields.content; }
    const std::optional<QString>& confirmation() const { return m_fields.confirmation; }

    // Both members must be text or null (JsonFormatError otherwise).
    static Tip fromJson(const QJsonObject& json);
    OrderedJson toJson() const;

    friend bool operator==(const Tip& a, const Tip& b)
    {
        return a.m_fields.content == b.m_fields.content && a.m_fields.confirmation == b.m_fields.confirmation;
    }

private:
    Fields m_fields;
};

size_t qHash(const Tip& tip, size_t seed = 0);

} // namespace tandrel
