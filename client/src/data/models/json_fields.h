#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tandrel {

// A JSON member of the wrong type or form; it aborts the reading of the record that holds it.
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict readers shared by the records. Each names the key in its error.
namespace json {

// A JSON number truncated toward zero (clamped to the 64-bit range), or nullopt for any other value.
std::optional<qint64> truncatedNumber(const QJsonValue& value);
// A double truncated toward zero and clamped to the 64-bit range.
qint64 truncatedDouble(double value);

// An ISO-8601 date-time: with "Z" or an offset it becomes a UTC time, without one a local time.
std::optional<QDateTime> parseIsoDate(const QString& text);

// Text, or nullopt when the member is missing or null; any other type throws.
std::optional<QString> textOrNull(const QJsonObject& object, QLatin1StringView key);
// Text, or the empty text when the member is missing or null; any other type throws.
QString textOrEmpty(const QJsonObject& object, QLatin1StringView key);
// Must be text.
QString text(const QJsonObject& object, QLatin1StringView key);

// A number truncated toward zero, or nullopt when missing or null; any other type throws.
std::optional<qint64> numberOrNull(const QJsonObject& object, QLatin1StringView key);
// Must be a number (truncated toward zero).
qint64 number(const QJsonObject& object, QLatin1StringView key);

// Must be a text holding an ISO-8601 date-time.
QDateTime isoDate(const QJsonObject& object, QLatin1StringView key);

// Must be an object.
QJsonObject object(const QJsonValue& value, QLatin1StringView what);

// Writes a date as ISO-8601 text with milliseconds: UTC ends in "Z", a local time has no suffix.
QString writeDate(const QDateTime& date);

} // namespace json

} // namespace tandrel
