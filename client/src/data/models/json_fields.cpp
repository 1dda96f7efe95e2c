/*
 * Shared strict readers that turn JSON members into Qt values and throw JsonFormatError naming the
 * key when a member has the wrong type. Numbers are cut toward zero and clamped to 64 bits; dates
 * first try a fixed-layout fast path and fall back to Qt's ISO parser.
 */
#include "data/models/json_fields.h"

#include <cmath>
#include <limits>

namespace tandrel::json {

namespace {

[[noreturn]] void fail(QLatin1StringView key, const char* expected)
{
    // The message is the key, then the expectation, for example "title: expected text or null".
    throw JsonFormatError(QStringLiteral("%1: expected %2").arg(key, QLatin1StringView(expected)).toStdString());
}

} // namespace

std::optional<qint64> truncatedNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Qt keeps integers that fit in 64 bits exactly; only the others are doubles.
    const QVariant variant = value.toVariant();
    // A whole number such as 42 comes back exactly; 1e20 or 2.7 go through truncatedDouble.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    return truncatedDouble(value.toDouble());
}

qint64 truncatedDouble(double value)
{
    const double truncated = std::trunc(value);
    // 2^63 is one above the largest qint64, so anything from there up clamps to max; -2^63 is
    // exactly the minimum, so only values below it clamp. Example: 1e19 gives max, -7.9 gives -7.
    if (truncated >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (truncated < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(truncated);
}

namespace {

// The number written by `count` decimal digits at `at`, or -1.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    // The caller keeps at + count within text; with count at most 4 the sum cannot overflow int.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The service's own form, "2026-03-01T08:30:00.000Z", is on every task of a bundle, so it is read here
// without the general parser; any other form, and any field out of range, goes the general way.
std::optional<QDateTime> parseServiceDate(QStringView text)
{
    // Separators are checked at fixed offsets; the digits sit at year 0-3, month 5-6, day 8-9,
    // hour 11-12, minute 14-15, second 17-18, milliseconds 20-22.
    if (text.size() != 24 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'.' || text[23] != u'Z')
        return std::nullopt;
    const int fields[] = {digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2),
        digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2), digitsAt(text, 20, 3)};
    for (const int field : fields) {
        if (field < 0)
            return std::nullopt;
    }
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5], fields[6]);
    // Digits alone do not make a date: a 30 February in this exact layout passes every check
    // above, but QDate rejects it, so the general parser is tried and refuses it as well.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

std::optional<QDateTime> parseIsoDate(const QString& text)
{
    if (auto date = parseServiceDate(text))
        return date;
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    // Text without a zone stays local; text with Z or an offset is converted, so 10:00+02:00
    // becomes 08:00 UTC.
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
    // The isDouble check above guarantees a value here.
    return *truncatedNumber(value);
}

QDateTime isoDate(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        fail(key, "an ISO-8601 date text");
    // A text that is not a date throws with the text itself in the message.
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
