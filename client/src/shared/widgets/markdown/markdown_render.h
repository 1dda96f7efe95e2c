#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

namespace tandrel {

// One block of a markdown text. Which fields carry meaning depends on the kind:
//   "header": level (1 to 6), text       "paragraph": text (empty for a blank line)
//   "code": language, code                "image": alt, src            "hr": nothing
//   "ul", "ol", "todo": items (the list's item nodes)
//   "ul_item", "ol_item", "todo_item": text, children (empty, or one nested list node); "ol_item" also has a
//   number, "todo_item" a checked flag.
struct MarkdownNode {
    QString kind;
    int level = 0;
    QString text;
    QString language;
    QString code;
    QString alt;
    QString src;
    std::optional<QString> number;
    bool checked = false;
    std::vector<MarkdownNode> items;
    std::vector<MarkdownNode> children;

    const std::vector<MarkdownNode>& childNodes() const { return children; }
    bool operator==(const MarkdownNode&) const = default;
};

// Turns a text in the application's small markdown subset into a flat list of blocks, one line at a time.
class MarkdownParser {
public:
    explicit MarkdownParser(const QString& text);

    std::vector<MarkdownNode> parse();
    // Reads the list that starts at the current line (and its nested lists); stops on the first line after it.
    MarkdownNode parseList(const QRegularExpression& listPattern);
    // Length of the list pattern's indentation group in the line, 0 when it is not a list line.
    static int getIndentLevel(const QString& line, const QRegularExpression& listPattern);

    static const QRegularExpression& headingPattern();
    static const QRegularExpression& listPattern();
    static const QRegularExpression& imagePattern();
    static const QRegularExpression& inlinePattern();

private:
    QStringList m_lines;
    qsizetype m_currentLine = 0;
};

// White space at both ends removed, the way the texts' authors' tools trim (Unicode white space and BOM).
QString markdownTrim(const QString& text);

enum class MarkdownSpanKind { Plain, StrongGrey, Strong, Emphasis, Strike, Code, Tag };

struct MarkdownSpan {
    MarkdownSpanKind kind;
    QString text;

    bool operator==(const MarkdownSpan&) const = default;
};

// The inline spans of a line: emphasis, code, strike-through and "#tag" chips, left to right, without overlap.
std::vector<MarkdownSpan> markdownInlineSpans(const QString& text);
// The spans as rich text for a Text item, as one block with the given line height (a multiple of the size);
// styled spans carry `baseSize`, tags become chip images.
QString markdownSpansHtml(const std::vector<MarkdownSpan>& spans, int baseSize, double lineHeight = 1.5);
// The spans as plain text, for assistive technology.
QString markdownSpansPlain(const std::vector<MarkdownSpan>& spans);
// Font of a chip's tag.
QFont markdownChipFont();
// How a heading of a level looks.
struct MarkdownHeadingStyle {
    int size;
    int weight;
    double lineHeight;
    QRgb accent;
};
MarkdownHeadingStyle markdownHeadingStyle(int level);

// Logical size of the chip drawn for a tag.
QSize markdownChipSize(const QString& tag);

// The blocks of a markdown text as rows for MarkdownRenderer; lists become one row per item, with its
// indentation and marker.
class MarkdownRenderModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    // The markdown text.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Base font size: 16 for AI texts, 15 for announcements.
    Q_PROPERTY(int baseSize READ baseSize WRITE setBaseSize NOTIFY baseSizeChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "header", "paragraph", "code", "image", "hr", "item"
        HtmlRole,                    // the inline spans as rich text
        PlainTextRole,               // the same as plain text
        LevelRole,                   // header level
        IndentRole,                  // item: left indentation in px
        MarkerRole,                  // item: "ul", "ol" or "todo"
        NumberRole,                  // item of "ol": its number ("1" when it has none)
        CheckedRole,                 // item of "todo"
        CodeRole,                    // code block text
        ImageUrlRole,                // image address; empty when it is not a web address
        ImageSourceRole,             // the image's markdown text, shown when it cannot be loaded
        FontSizeRole,                // text size in px
        FontWeightRole,              // text weight
        AccentRole,                  // header: colour of its accent bar
    };
    Q_ENUM(Role)

    explicit MarkdownRenderModel(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int baseSize() const { return m_baseSize; }
    void setBaseSize(int size);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textChanged();
    void baseSizeChanged();

private:
    struct Row {
        QString kind;
        std::vector<MarkdownSpan> spans;
        int level = 0;
        int indent = 0;
        QString marker;
        QString number;
        bool checked = false;
        QString code;
        QString imageUrl;
        QString imageSource;
    };

    void rebuild();
    void addNode(const MarkdownNode& node, int level, int indent);

    QString m_text;
    int m_baseSize = 16;
    std::vector<Row> m_rows;
};

} // namespace tandrel
