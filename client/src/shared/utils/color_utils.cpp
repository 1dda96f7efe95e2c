/*
 * Turns a task's stored colour text into a QColor: the text is read as a signed decimal integer,
 * or as hexadecimal after "0x", and its low 32 bits are taken as ARGB. Text that is missing or
 * cannot be read gives the default task colour.
 */
#include "shared/utils/color_utils.h"

#include <limits>

namespace tandrel {

namespace {

// Digits only (after an optional sign and "0x"): no inner blanks, no second prefix. Overflow fails.
std::optional<qint64> parseInteger(const QString& raw)
{
    QStringView text = QStringView(raw).trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    int base = 10;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        // Only ASCII digits count; other Unicode digits and letters beyond "f" give -1 and fail
        // the parse.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
            : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - u'a' + 10
                                                                        : -1;
        // Overflow is checked before the multiplication, so a value beyond qint64 fails instead of
        // wrapping.
        if (digit < 0 || value > (std::numeric_limits<qint64>::max() - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

} // namespace

QColor colorFromString(const std::optional<QString>& text)
{
    const std::optional<qint64> value = text ? parseInteger(*text) : std::nullopt;
    // Only the low 32 bits are kept: "0xFF000000" is opaque black, and "-1" becomes 0xFFFFFFFF,
    // opaque white.
    const auto argb = static_cast<quint32>(static_cast<quint64>(value.value_or(kDefaultTaskColor)) & 0xFFFFFFFFu);
    return QColor::fromRgba(argb);
}

} // namespace tandrel
