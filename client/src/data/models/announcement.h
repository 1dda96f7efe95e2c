#pragma once

#include <QJsonObject>
#include <QString>

namespace tandrel {

// A server announcement; only ever read.
class Announcement {
public:
    struct Fields {
        qint64 id = 0;
        QString title {};
        QString content {};
    };

    Announcement() = default;
    explicit Announcement(Fields fields) : m_fields(std::move(fields)) { }

    qint64 id() const { return m_fields.id; }
    const QString& title() const { return m_fields.title; }
    const QString& content() const { return m_fields.content; }

    // `id` must be an integer; a missing or null title or content is the empty text.
    static Announcement fromJson(const QJsonObject& json);

    friend bool operator==(const Announcement& a, const Announcement& b)
    {
        return a.m_fields.id == b.m_fields.id && a.m_fields.title == b.m_fields.title
            && a.m_fields.content == b.m_fields.content;
    }

private:
    Fields m_fields;
};

} // namespace tandrel
