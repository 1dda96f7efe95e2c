#pragma once

#include "data/models/tip.h"
#include "data/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tandrel {

// The signed-in account.
class User {
public:
    struct Fields {
        qint64 id = 0;
        QString name {}; // the name used to sign in
        QString password {}; // empty unless the service sent one; never written out
        std::optional<QString> description {};
        QDateTime createTime {};
        qint64 focusItemId = 0; // id of the focus task on the service
        QDateTime lastFocusTime {};
        qint64 points = 0; // hundredths of a point
        QList<Tip> tips {};
    };

    User() = default;
    explicit User(Fields fields) : m_fields(std::move(fields)) { }

    qint64 id() const { return m_fields.id; }
    const QString& name() const { return m_fields.name; }
    const QString& password() const { return m_fields.password; }
    const std::optional<QString>& description() const { return m_fields.description; }
    const QDateTime& createTime() const { return m_fields.createTime; }
    qint64 focusItemId() const { return m_fields.focusItemId; }
    const QDateTime& lastFocusTime() const { return m_fields.lastFocusTime; }
    qint64 points() const { return m_fields.points; }
    const QList<Tip>& tips() const { return m_fields.tips; }

    // The description is `userDescription`, or `description` when that is missing or null.
    // Throws JsonFormatError when a required member is missing or of the wrong type.
    static User fromJson(const QJsonObject& json);
    // For the local cache only, so the password is left out.
    OrderedJson toJson() const;

    friend bool operator==(const User& a, const User& b);

private:
    Fields m_fields;
};

size_t qHash(const User& user, size_t seed = 0);

} // namespace tandrel
