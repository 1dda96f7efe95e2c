/*
 * Finds emoji in task names by walking extended grapheme clusters with QTextBoundaryFinder, so
 * that emoji built from several code points are taken whole. A cluster counts as an emoji when it
 * holds an Extended_Pictographic code point or is a flag or a keycap. The leading-emoji functions
 * skip leading white space and look only at the first cluster, while firstEmoji searches every
 * cluster.
 */
#include "shared/utils/emoji.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace tandrel {

namespace {

const QRegularExpression& _pictographic()
{
    // Compiled once and shared; the Unicode properties option lets \p match beyond ASCII.
    static const QRegularExpression pattern(QStringLiteral("\\p{Extended_Pictographic}"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

constexpr char32_t kRegionalIndicatorA = 0x1F1E6;
constexpr char32_t kRegionalIndicatorZ = 0x1F1FF;
constexpr char16_t kEnclosingKeycap = 0x20E3;

bool isRegionalIndicator(char32_t codePoint)
{
    return codePoint >= kRegionalIndicatorA && codePoint <= kRegionalIndicatorZ;
}

// Neither flags nor keycaps carry the pictographic property, yet both are emoji to a reader.
bool isFlagOrKeycap(const QString& grapheme)
{
    if (grapheme.contains(QChar(kEnclosingKeycap)))
        return true;
    const QList<uint> codePoints = grapheme.toUcs4();
    // A flag is exactly two code points, both of them regional indicators.
    return codePoints.size() == 2 && isRegionalIndicator(codePoints[0]) && isRegionalIndicator(codePoints[1]);
}

// Calls `visit` with each grapheme cluster in order until it returns true; gives that cluster's bounds.
template <class Visit>
std::optional<std::pair<qsizetype, qsizetype>> findGrapheme(const QString& text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        finder.setPosition(start);
        // toNextBoundary gives -1 when there is no further boundary; falling back to the text's
        // end keeps the loop finite.
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = text.size();
        if (visit(QStringView(text).sliced(start, end - start)))
            return std::make_pair(start, end - start);
        start = end;
    }
    return std::nullopt;
}

QString trimmedStart(const QString& text)
{
    qsizetype start = 0;
    // Skips only what QChar::isSpace counts as white space.
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.sliced(start);
}

QString firstGrapheme(const QString& text)
{
    const auto bounds = findGrapheme(text, [](QStringView) { return true; });
    return bounds ? text.sliced(bounds->first, bounds->second) : QString();
}

} // namespace

bool isEmojiGrapheme(const QString& grapheme)
{
    return _pictographic().match(grapheme).hasMatch() || isFlagOrKeycap(grapheme);
}

std::optional<QString> firstEmoji(const QString& text)
{
    const auto bounds
        = findGrapheme(text, [](QStringView grapheme) { return isEmojiGrapheme(grapheme.toString()); });
    if (!bounds)
        return std::nullopt;
    return text.sliced(bounds->first, bounds->second);
}

std::optional<QString> leadingEmoji(const QString& text)
{
    const QString first = firstGrapheme(trimmedStart(text));
    if (first.isEmpty() || !isEmojiGrapheme(first))
        return std::nullopt;
    return first;
}

QString withoutLeadingEmoji(const QString& text)
{
    const QString start = trimmedStart(text);
    const QString first = firstGrapheme(start);
    if (first.isEmpty() || !isEmojiGrapheme(first))
        return text.trimmed();
    // Sliced from the text without its leading white space, then trimmed: "  🍎 Buy apples" gives
    // "Buy apples". A name without a leading emoji is returned trimmed instead.
    return start.sliced(first.size()).trimmed();
}

} // namespace tandrel
