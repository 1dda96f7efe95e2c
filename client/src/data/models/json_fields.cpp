#include "data/models/json_fields.h"

#include <cmath>
#include <limits>

namespace tandrel::json {

namespace {

[[noreturn]] void fail(QLatin1StringView key, const char* expected)
{
    throw JsonFormatError(QStringLiteral("%1: expected %2").arg(key, QLatin1StringView(expected)).toStdString());
}

} // namespace

std::optional<qint64> truncatedNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Qt keeps integers that fit in 64 bits exactly; only the others are doubles.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double truncated = std::trunc(value.toDouble());
    if (truncated >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (truncated < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(truncated);
}

std::optional<QDateTime> parseIsoDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    if (date.timeSpec() == Qt::LocalTime)
        return date;
    return date.toUTC();
}

std::optional<QString> textOrNull(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(key, "text or null");
    return value.toString();
}

QString textOrEmpty(const QJsonObject& object, QLatin1StringView key)
{
    return textOrNull(object, key).value_or(QString());
}

QString text(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        fail(key, "text");
    return value.toString();
}

std::optional<qint64> numberOrNull(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isDouble())
        fail(key, "a number or null");
    return truncatedNumber(value);
}

qint64 number(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        fail(key, "a number");
    return *truncatedNumber(value);
}

QDateTime isoDate(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        fail(key, "an ISO-8601 date text");
    const auto date = parseIsoDate(value.toString());
    if (!date)
        throw JsonFormatError(
            QStringLiteral("%1: invalid date \"%2\"").arg(key, value.toString()).toStdString());
    return *date;
}

QJsonObject object(const QJsonValue& value, QLatin1StringView what)
{
    if (!value.isObject())
        fail(what, "an object");
    return value.toObject();
}

QString writeDate(const QDateTime& date)
{
    return date.toString(Qt::ISODateWithMs);
}

} // namespace tandrel::json
