/*
 * Turns markdown text into rows for a QML list view. MarkdownParser splits the text into lines and
 * builds block nodes (paragraphs, rules, headings, nested lists, code blocks, images) using
 * regular expressions in which `\s` and `.` carry their ECMAScript meaning. markdownInlineSpans
 * cuts a line into styled spans and markdownSpansHtml renders them as rich-text HTML, with tags
 * drawn as chip images. MarkdownRenderModel parses again with a model reset whenever the text
 * changes, flattening nested lists into indented item rows, and reads the base size only in
 * data().
 */
#include "shared/widgets/markdown/markdown_render.h"

#include "shared/widgets/neo_images.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QUrl>

namespace tandrel {

namespace {

// The texts follow the ECMAScript rules their authors' tools use: `\s` is any Unicode space, and `.` stops at
// every line terminator, \r included.
const QString kSpace = QStringLiteral("[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
                                      "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
// Any character except a line terminator, used in place of a bare `.`.
const QString kAny = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");

// Compiles a pattern written in the ECMAScript dialect, giving `\s` and `.` their meaning there (the patterns
// below have no `.` inside brackets).
QRegularExpression pattern(const QString& source)
{
    // Walks the source once: `\s` becomes the kSpace class, every other escape is copied as its
    // pair so `\.` stays literal, and a bare `.` becomes kAny.
    QString translated;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'\\' && i + 1 < source.size()) {
            const QChar escaped = source.at(++i);
            translated += escaped == u's' ? kSpace : QString(c) + escaped;
        } else {
            translated += c == u'.' ? kAny : QString(c);
        }
    }
    QRegularExpression expression(translated);
    // Compiles the expression now instead of at its first match.
    expression.optimize();
    return expression;
}

bool isTrimmedSpace(QChar c)
{
    switch (c.unicode()) {
    // The trimmed set is kSpace's characters plus U+0085.
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

MarkdownSpan spanOf(const QRegularExpressionMatch& match)
{
    struct Alternative {
        int marker;
        MarkdownSpanKind kind;
    };
    // Each alternative of inlinePattern is a marker group followed by its content group, so the
    // content sits at marker + 1. Triple asterisks give StrongGrey, triple underscores and doubled
    // markers Strong, single markers Emphasis.
    static constexpr Alternative alternatives[] = {
        {1, MarkdownSpanKind::StrongGrey}, {3, MarkdownSpanKind::Strong}, {5, MarkdownSpanKind::Strong},
        {7, MarkdownSpanKind::Emphasis},   {9, MarkdownSpanKind::Strike}, {11, MarkdownSpanKind::Code},
        {13, MarkdownSpanKind::Tag},
    };
    for (const Alternative& alternative : alternatives) {
        // An alternative took part in the match when its marker group has a start position; the
        // first such one decides the kind.
        if (match.capturedStart(alternative.marker) >= 0)
            return {alternative.kind, match.captured(alternative.marker + 1)};
    }
    return {MarkdownSpanKind::Plain, match.captured()};
}

MarkdownNode blockOf(const QString& kind)
{
    MarkdownNode node;
    node.kind = kind;
    return node;
}

QString styled(const QString& text, const QString& style, int baseSize)
{
    // The span's font size is the base size in pixels.
    return QStringLiteral("<span style=\"%1; font-size:%2px\">%3</span>").arg(style).arg(baseSize).arg(text);
}

} // namespace

QString markdownTrim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmedSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Lines are split at \n only; a trailing \r stays on its line and is removed wherever markdownTrim
// is applied.
MarkdownParser::MarkdownParser(const QString& text) : m_lines(text.split(u'\n')) {}

const QRegularExpression& MarkdownParser::headingPattern()
{
    // Matched against the untrimmed line, so "  # Title" with leading spaces is no heading and
    // becomes a paragraph.
    static const QRegularExpression expression = pattern(QStringLiteral("^(#{1,6})\\s+(.*)"));
    return expression;
}

const QRegularExpression& MarkdownParser::listPattern()
{
    static const QRegularExpression expression =
        pattern(QStringLiteral("^(\\s*)(?:(-\\s\\[( |x)\\].*)|(-\\s+.*)|(\\d+\\.\\s+.*))"));
    return expression;
}

const QRegularExpression& MarkdownParser::imagePattern()
{
    // Matched against the trimmed line; the non-greedy groups end at the first "]" and the first
    // ")", and anything after them is ignored.
    static const QRegularExpression expression = pattern(QStringLiteral("^!\\[(.*?)\\]\\((.*?)\\)"));
    return expression;
}

const QRegularExpression& MarkdownParser::inlinePattern()
{
    static const QRegularExpression expression = pattern(
        QStringLiteral("(\\*\\*\\*)(.*?)\\1|(___)(.*?)\\3|(\\*\\*|__)(.*?)\\5|(\\*|_)(.*?)\\7|(~~)(.*?)\\9|(`)(.*?)\\11|"
                       "(#)([\\x{4e00}-\\x{9fa5}a-zA-Z0-9]+)"));
    return expression;
}

int MarkdownParser::getIndentLevel(const QString& line, const QRegularExpression& listPattern)
{
    const QRegularExpressionMatch match = listPattern.match(line);
    // The length of the leading white space of a list line, or 0 for any other line.
    return match.hasMatch() ? static_cast<int>(match.capturedLength(1)) : 0;
}

std::vector<MarkdownNode> MarkdownParser::parse()
{
    std::vector<MarkdownNode> nodes;
    // The cursor is reset so that parse can run more than once on the same lines.
    m_currentLine = 0;
    while (m_currentLine < m_lines.size()) {
        const QString& line = m_lines.at(m_currentLine);
        const QString trimmed = markdownTrim(line);
        if (trimmed.isEmpty()) {
            nodes.push_back(blockOf(QStringLiteral("paragraph")));
            // A run of blank lines is one empty paragraph, except among the text's last two lines.
            while (m_currentLine + 1 < m_lines.size() - 2 && markdownTrim(m_lines.at(m_currentLine + 1)).isEmpty())
                ++m_currentLine;
            ++m_currentLine;
            continue;
        }
        // Tested after trimming, so an indented "---" is still a rule.
        if (trimmed == QStringLiteral("---")) {
            nodes.push_back(blockOf(QStringLiteral("hr")));
            ++m_currentLine;
            continue;
        }
        if (const QRegularExpressionMatch heading = headingPattern().match(line); heading.hasMatch()) {
            MarkdownNode header = blockOf(QStringLiteral("header"));
            header.level = static_cast<int>(heading.capturedLength(1));
            header.text = heading.captured(2);
            nodes.push_back(std::move(header));
            ++m_currentLine;
            continue;
        }
        if (listPattern().match(line).hasMatch()) {
            // parseList advances the cursor past every line it takes, so no step is made here.
            nodes.push_back(parseList(listPattern()));
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("```"))) {
            MarkdownNode code = blockOf(QStringLiteral("code"));
            // The rest of the opening fence line, trimmed, is the language; an unclosed block runs
            // to the end of the text.
            code.language = markdownTrim(trimmed.mid(3));
            for (++m_currentLine; m_currentLine < m_lines.size(); ++m_currentLine) {
                if (markdownTrim(m_lines.at(m_currentLine)).startsWith(QStringLiteral("```"))) {
                    ++m_currentLine;
                    break;
                }
                // Lines are copied untrimmed with their newlines; the block as a whole is trimmed
                // below, which removes the final newline.
                code.code += m_lines.at(m_currentLine) + u'\n';
            }
            code.code = markdownTrim(code.code);
            nodes.push_back(std::move(code));
            continue;
        }
        if (const QRegularExpressionMatch image = imagePattern().match(trimmed); image.hasMatch()) {
            MarkdownNode picture = blockOf(QStringLiteral("image"));
            picture.alt = image.captured(1);
            picture.src = image.captured(2);
            nodes.push_back(std::move(picture));
            ++m_currentLine;
            continue;
        }
        // Every other line is a paragraph of its own, so consecutive text lines are never joined.
        MarkdownNode paragraph = blockOf(QStringLiteral("paragraph"));
        paragraph.text = trimmed;
        nodes.push_back(std::move(paragraph));
        ++m_currentLine;
    }
    return nodes;
}

MarkdownNode MarkdownParser::parseList(const QRegularExpression& listPattern)
{
    MarkdownNode list;
    // The first line's indentation is the list's base; a less indented line ends the list.
    const int baseIndent = getIndentLevel(m_lines.at(m_currentLine), listPattern);
    while (m_currentLine < m_lines.size()) {
        const QRegularExpressionMatch match = listPattern.match(m_lines.at(m_currentLine));
        if (!match.hasMatch() || match.capturedLength(1) < baseIndent)
            break;
        const qsizetype indent = match.capturedLength(1);
        MarkdownNode item;
        QString kind;
        if (match.capturedStart(2) >= 0) {
            kind = QStringLiteral("todo");
            // mid(5) skips "- [ ]", which the pattern fixes at five characters: "- [x] buy" gives
            // "buy", checked.
            item.checked = match.captured(3) == QStringLiteral("x");
            item.text = markdownTrim(match.captured(2).mid(5));
        } else if (match.capturedStart(4) >= 0) {
            kind = QStringLiteral("ul");
            // mid(2) skips the dash and the one white-space character after it; further spaces are
            // trimmed.
            item.text = markdownTrim(match.captured(4).mid(2));
        } else {
            kind = QStringLiteral("ol");
            const QString content = match.captured(5);
            // The number is the text before the first dot: "12. Eggs" gives number "12" and text
            // "Eggs".
            const qsizetype dot = content.indexOf(u'.');
            item.number = markdownTrim(content.left(dot));
            item.text = markdownTrim(content.mid(dot + 1));
        }
        // An item of another kind ends the list; the block parser starts a new one with it.
        if (list.kind.isEmpty())
            list.kind = kind;
        else if (kind != list.kind)
            break;
        item.kind = kind + QStringLiteral("_item");
        ++m_currentLine;
        // A following list line indented deeper than this item starts a nested list owned by the
        // item; that call returns at the first line indented less than its own base.
        if (m_currentLine < m_lines.size()) {
            const QRegularExpressionMatch next = listPattern.match(m_lines.at(m_currentLine));
            if (next.hasMatch() && next.capturedLength(1) > indent)
                item.children.push_back(parseList(listPattern));
        }
        list.items.push_back(std::move(item));
    }
    return list;
}

std::vector<MarkdownSpan> markdownInlineSpans(const QString& text)
{
    std::vector<MarkdownSpan> spans;
    qsizetype plainFrom = 0;
    QRegularExpressionMatchIterator matches = MarkdownParser::inlinePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Text between two matches becomes a plain span.
        if (match.capturedStart() > plainFrom)
            spans.push_back({MarkdownSpanKind::Plain, text.mid(plainFrom, match.capturedStart() - plainFrom)});
        spans.push_back(spanOf(match));
        plainFrom = match.capturedEnd();
    }
    // Text after the last match becomes a closing plain span.
    if (plainFrom < text.size())
        spans.push_back({MarkdownSpanKind::Plain, text.mid(plainFrom)});
    return spans;
}

QString markdownSpansHtml(const std::vector<MarkdownSpan>& spans, int baseSize, double lineHeight)
{
    QString html;
    for (const MarkdownSpan& span : spans) {
        // Text is escaped before styling, while the tag branch uses the raw text for the chip's
        // address and size.
        const QString text = span.text.toHtmlEscaped();
        switch (span.kind) {
        case MarkdownSpanKind::Plain:
            html += text;
            break;
        case MarkdownSpanKind::StrongGrey:
            html += styled(text, QStringLiteral("font-weight:800; color:#5b5549"), baseSize);
            break;
        case MarkdownSpanKind::Strong:
            html += styled(text, QStringLiteral("font-weight:700"), baseSize);
            break;
        case MarkdownSpanKind::Emphasis:
            html += styled(text, QStringLiteral("font-weight:600; color:#5b5549"), baseSize);
            break;
        case MarkdownSpanKind::Strike:
            html += styled(text, QStringLiteral("text-decoration:line-through"), baseSize);
            break;
        case MarkdownSpanKind::Code:
            html += styled(text,
                           QStringLiteral("font-family:'DejaVu Sans Mono','Consolas',monospace; "
                                          "background-color:#e8e0d0"),
                           baseSize);
            break;
        case MarkdownSpanKind::Tag: {
            const QSize size = markdownChipSize(span.text);
            // The chip is an image sized to markdownChipSize, so the text layout reserves its full
            // width.
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" style=\"vertical-align:middle\">")
                        .arg(neoChipUrl(span.text).toString(QUrl::FullyEncoded))
                        .arg(size.width())
                        .arg(size.height());
            break;
        }
        }
    }
    // Text items ignore their own line height for rich text; the block carries it.
    return QStringLiteral("<div style=\"white-space:pre-wrap; line-height:%1%\">%2</div>")
        .arg(qRound(lineHeight * 100))
        .arg(html);
}

QString markdownSpansPlain(const std::vector<MarkdownSpan>& spans)
{
    QString plain;
    for (const MarkdownSpan& span : spans)
        plain += span.text;
    return plain;
}

QFont markdownChipFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize markdownChipSize(const QString& tag)
{
    // Padding 4 around a 15 icon, 3 of space, and the tag.
    const QFontMetrics metrics(markdownChipFont());
    // Width is 26 plus the tag's advance; with a font 16 px high the height is 4 + 16 + 4 = 24.
    return {4 + 15 + 3 + metrics.horizontalAdvance(tag) + 4, 4 + std::max(15, metrics.height()) + 4};
}

MarkdownHeadingStyle markdownHeadingStyle(int level)
{
    // Levels 1 to 3 have their own styles; any other level gets 15 px at weight 700.
    switch (level) {
    case 1:
        return {20, 800, 1.3, 0xFF2563EB};
    case 2:
        return {17, 800, 1.35, 0xFFFF9F43};
    case 3:
        return {16, 800, 1.5, 0xFF7BD389};
    default:
        return {15, 700, 1.45, 0xFFD6CDBB};
    }
}

MarkdownRenderModel::MarkdownRenderModel(QObject* parent) : QAbstractListModel(parent) {}

void MarkdownRenderModel::setText(const QString& text)
{
    // Setting the same text changes nothing, so there is no signal and no parse.
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    rebuild();
}

void MarkdownRenderModel::setBaseSize(int size)
{
    if (m_baseSize == size)
        return;
    m_baseSize = size;
    emit baseSizeChanged();
    // The HTML and font size depend on the base size, so only those roles are signalled instead of
    // a rebuild.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {HtmlRole, FontSizeRole});
}

int MarkdownRenderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant MarkdownRenderModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(static_cast<size_t>(index.row()));
    switch (role) {
    case KindRole:
        return row.kind;
    case HtmlRole:
        return markdownSpansHtml(row.spans, m_baseSize,
                                 row.kind == QStringLiteral("header") ? markdownHeadingStyle(row.level).lineHeight : 1.5);
    case PlainTextRole:
        return markdownSpansPlain(row.spans);
    case LevelRole:
        return row.level;
    case IndentRole:
        return row.indent;
    case MarkerRole:
        return row.marker;
    case NumberRole:
        return row.number;
    case CheckedRole:
        return row.checked;
    case CodeRole:
        return row.code;
    case ImageUrlRole:
        return row.imageUrl;
    case ImageSourceRole:
        return row.imageSource;
    case FontSizeRole:
        return row.kind == QStringLiteral("header") ? markdownHeadingStyle(row.level).size : m_baseSize;
    case FontWeightRole:
        return row.kind == QStringLiteral("header") ? markdownHeadingStyle(row.level).weight : 400;
    case AccentRole:
        return QColor::fromRgba(markdownHeadingStyle(row.level).accent);
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkdownRenderModel::roleNames() const
{
    return {{KindRole, "kind"},         {HtmlRole, "html"},           {PlainTextRole, "plainText"},
            {LevelRole, "level"},       {IndentRole, "indent"},       {MarkerRole, "marker"},
            {NumberRole, "number"},     {CheckedRole, "checked"},     {CodeRole, "code"},
            {ImageUrlRole, "imageUrl"}, {ImageSourceRole, "imageSource"}, {FontSizeRole, "fontSize"},
            {FontWeightRole, "fontWeight"}, {AccentRole, "accent"}};
}

void MarkdownRenderModel::rebuild()
{
    // The rows are rebuilt from a fresh parse, so a reset is used instead of fine-grained signals.
    beginResetModel();
    m_rows.clear();
    // Top-level blocks start at nesting level 0 and indentation 0.
    for (const MarkdownNode& node : MarkdownParser(m_text).parse())
        addNode(node, 0, 0);
    endResetModel();
}

void MarkdownRenderModel::addNode(const MarkdownNode& node, int level, int indent)
{
    Row row;
    row.kind = node.kind;
    if (node.kind == QStringLiteral("header")) {
        row.spans = markdownInlineSpans(node.text);
        row.level = node.level;
    } else if (node.kind == QStringLiteral("paragraph")) {
        row.spans = markdownInlineSpans(node.text);
    } else if (node.kind == QStringLiteral("code")) {
        row.code = node.code;
    } else if (node.kind == QStringLiteral("image")) {
        // Images come from the network only; any other address is shown as its markdown text.
        const QUrl url(node.src);
        // Only http and https addresses get an image URL; imageSource keeps the markdown text for
        // every image.
        const bool web = url.isValid() && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http"));
        row.imageUrl = web ? url.toString() : QString();
        row.imageSource = QStringLiteral("![%1](%2)").arg(node.alt, node.src);
    } else if (node.kind == QStringLiteral("ul") || node.kind == QStringLiteral("ol") ||
               node.kind == QStringLiteral("todo")) {
        // A list is indented by 8 px per nesting level from where its parent item starts.
        const int listIndent = indent + level * 8;
        for (const MarkdownNode& item : node.items) {
            Row itemRow;
            itemRow.kind = QStringLiteral("item");
            itemRow.spans = markdownInlineSpans(item.text);
            itemRow.indent = listIndent;
            itemRow.marker = node.kind;
            // Items without a number, bullets and tasks, get "1".
            itemRow.number = item.number.value_or(QStringLiteral("1"));
            itemRow.checked = item.checked;
            m_rows.push_back(std::move(itemRow));
            // Child rows follow their item directly, so the flat rows keep the tree's depth-first
            // order.
            for (const MarkdownNode& child : item.childNodes())
                addNode(child, level + 1, listIndent);
        }
        return;
    } else if (node.kind != QStringLiteral("hr")) {
        // A kind not handled above adds no row; a rule falls through with an empty row.
        return;
    }
    m_rows.push_back(std::move(row));
}

} // namespace tandrel
