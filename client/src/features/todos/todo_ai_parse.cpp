/*
 * Reads the AI's emoji answer into one entry per non-blank line. The text before the first comma
 * is the emoji, and the text after it becomes the level when it reads as an integer. All trimming
 * uses Unicode white space plus the byte-order mark.
 */
#include "features/todos/todo_ai_parse.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

bool isTrimmedSpace(QChar c)
{
    // QChar::isSpace does not count the byte-order mark, so it is checked on its own.
    return c.isSpace() || c == QChar(0xFEFF);
}

// A signed decimal integer, or a hexadecimal one written with "0x"; anything else, including a value
// beyond 64 bits, is no level.
std::optional<qint64> parseLevel(const QString& text)
{
    // Group 1 is the sign, group 2 the hexadecimal digits and group 3 the decimal digits; \A and
    // \z make the whole text match.
    static const QRegularExpression integer(u"\\A([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))\\z"_s);
    const QRegularExpressionMatch match = integer.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool hex = match.hasCaptured(2);
    bool ok = false;
    // The sign is put in front of the digits and parsed in the chosen base, so "-0x1F" becomes
    // "-1F" in base 16, which is -31.
    const qint64 value = (match.captured(1) + match.captured(hex ? 2 : 3)).toLongLong(&ok, hex ? 16 : 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString trimAiText(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text[begin]))
        ++begin;
    while (end > begin && isTrimmedSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QList<TodoAiLine> parseTodoAiLines(const QString& text)
{
    QList<TodoAiLine> lines;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        const QString line = trimAiText(raw);
        if (line.isEmpty())
            continue;
        // Text after a second comma is ignored: "🍎,3,x" gives level 3.
        const QStringList parts = line.split(u',');
        TodoAiLine parsed {trimAiText(parts.at(0)), std::nullopt};
        if (parts.size() > 1)
            parsed.level = parseLevel(trimAiText(parts.at(1)));
        lines.append(std::move(parsed));
    }
    return lines;
}

} // namespace tandrel
