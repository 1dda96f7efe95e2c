// The markdown subset: block parsing, inline spans, and the rows the renderer draws.
#include "shared/widgets/markdown/markdown_render.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace tandrel;

namespace {

// Flattens top-level nodes to their kind strings, so a whole parse is checked with one list
// comparison.
QStringList kindsOf(const std::vector<MarkdownNode>& nodes)
{
    QStringList kinds;
    for (const MarkdownNode& node : nodes)
        kinds.append(node.kind);
    return kinds;
}

QStringList textsOf(const std::vector<MarkdownNode>& items)
{
    QStringList texts;
    for (const MarkdownNode& item : items)
        texts.append(item.text);
    return texts;
}

// Reads IndentRole row by row in display order, so nested rows can be checked against a list such
// as {0, 8, 24, 0}.
QList<int> indentsOf(const MarkdownRenderModel& model)
{
    QList<int> indents;
    for (int row = 0; row < model.rowCount(); ++row)
        indents.append(model.data(model.index(row), MarkdownRenderModel::IndentRole).toInt());
    return indents;
}

} // namespace

class TestMarkdown : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a source text with the kinds of the top-level nodes the parser must return
    // for it.
    void blocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("heading and paragraph")
            << QStringLiteral("# 标题\n正文") << QStringList{QStringLiteral("header"), QStringLiteral("paragraph")};
        // A single newline does not join lines: each text line becomes its own paragraph.
        QTest::newRow("every line is its own paragraph")
            << QStringLiteral("第一行\n第二行")
            << QStringList{QStringLiteral("paragraph"), QStringLiteral("paragraph")};
        // The three blank lines between the first two lines collapse into one empty paragraph, so
        // four lines of text give four paragraphs.
        QTest::newRow("a run of blank lines is one empty paragraph")
            << QStringLiteral("上\n\n\n\n下\n尾")
            << QStringList{QStringLiteral("paragraph"), QStringLiteral("paragraph"), QStringLiteral("paragraph"),
                           QStringLiteral("paragraph")};
        // Nine trailing newlines leave the text paragraph plus three more, not one paragraph per
        // blank line.
        QTest::newRow("many blank lines at the end leave at most three")
            << QStringLiteral("正文\n\n\n\n\n\n\n\n\n")
            << QStringList{QStringLiteral("paragraph"), QStringLiteral("paragraph"), QStringLiteral("paragraph"),
                           QStringLiteral("paragraph")};
        // Spaces around the dashes still make a rule, while leading spaces do stop a heading in
        // the next rows.
        QTest::newRow("rule") << QStringLiteral("  ---  ") << QStringList{QStringLiteral("hr")};
        // A heading takes one to six hashes; a seventh turns the line into a paragraph.
        QTest::newRow("seven hashes are no heading")
            << QStringLiteral("####### 七") << QStringList{QStringLiteral("paragraph")};
        QTest::newRow("an indented heading is a paragraph")
            << QStringLiteral("  # 标题") << QStringList{QStringLiteral("paragraph")};
        // Only a dash starts a bullet; lines starting with a star or a plus stay paragraphs.
        QTest::newRow("a star is no bullet")
            << QStringLiteral("* 不是列表\n+ 也不是") << QStringList{QStringLiteral("paragraph"), QStringLiteral("paragraph")};
        // Changing from numbered items to a dash item starts a second list instead of extending
        // the first.
        QTest::newRow("numbered then bullet make two lists")
            << QStringLiteral("1. 一\n2. 二\n- 点") << QStringList{QStringLiteral("ol"), QStringLiteral("ul")};
        // The blank line between the items shows up as its own empty paragraph between two
        // separate lists.
        QTest::newRow("a blank line ends a list")
            << QStringLiteral("- 一\n\n- 二")
            << QStringList{QStringLiteral("ul"), QStringLiteral("paragraph"), QStringLiteral("ul")};
        // Leading spaces and text after the image still give a single image node; the trailing
        // text makes no node of its own.
        QTest::newRow("image") << QStringLiteral("  ![图](https://example.com/a.png) 尾巴")
                               << QStringList{QStringLiteral("image")};
        // Empty input still yields one paragraph, never an empty vector.
        QTest::newRow("empty text") << QString() << QStringList{QStringLiteral("paragraph")};
    }

    void blocks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, kinds);
        QCOMPARE(kindsOf(MarkdownParser(text).parse()), kinds);
    }

    // Heading text keeps inline markup unparsed, and a tab also separates the hashes from the
    // text; level is the hash count.
    void headingsKeepTheirLevelAndText()
    {
        const std::vector<MarkdownNode> nodes = MarkdownParser(QStringLiteral("### 三级 **粗**\n######\t六级")).parse();
        QCOMPARE(nodes.size(), size_t(2));
        QCOMPARE(nodes[0].level, 3);
        QCOMPARE(nodes[0].text, QStringLiteral("三级 **粗**"));
        QCOMPARE(nodes[1].level, 6);
        QCOMPARE(nodes[1].text, QStringLiteral("六级"));
    }

    // U+3000 counts as the separating space, and the trailing carriage return is not part of the
    // heading text.
    void aFullWidthSpaceSeparatesAHeading()
    {
        const std::vector<MarkdownNode> nodes = MarkdownParser(QStringLiteral("#\u3000标题\r")).parse();
        QCOMPARE(nodes[0].kind, QStringLiteral("header"));
        QCOMPARE(nodes[0].text, QStringLiteral("标题"));
    }

    // The language is the word after the backticks with its trailing space dropped. The code comes
    // back without the first line's two leading spaces and keeps the inner blank line.
    void codeFences()
    {
        const std::vector<MarkdownNode> closed =
            MarkdownParser(QStringLiteral("```python \n  x = 1\n\nprint(x)\n```\n后")).parse();
        QCOMPARE(kindsOf(closed), (QStringList{QStringLiteral("code"), QStringLiteral("paragraph")}));
        QCOMPARE(closed[0].language, QStringLiteral("python"));
        QCOMPARE(closed[0].code, QStringLiteral("x = 1\n\nprint(x)"));

        // An unclosed fence runs to the end of the text and swallows heading and list syntax as
        // code. With no language given, language is a null QString.
        const std::vector<MarkdownNode> open = MarkdownParser(QStringLiteral("```\n一\n# 二\n- 三")).parse();
        QCOMPARE(kindsOf(open), QStringList{QStringLiteral("code")});
        QCOMPARE(open[0].language, QString());
        QCOMPARE(open[0].code, QStringLiteral("一\n# 二\n- 三"));
    }

    void imagesKeepAltAndAddress()
    {
        const std::vector<MarkdownNode> nodes =
            MarkdownParser(QStringLiteral("![一张图](https://example.com/a.png)后面的字")).parse();
        QCOMPARE(nodes[0].alt, QStringLiteral("一张图"));
        QCOMPARE(nodes[0].src, QStringLiteral("https://example.com/a.png"));
    }

    void listItems()
    {
        const std::vector<MarkdownNode> nodes =
            MarkdownParser(QStringLiteral("- [x] 做完了\n- [ ] 还没做\n- [X] 大写\n")).parse();
        QCOMPARE(kindsOf(nodes), (QStringList{QStringLiteral("todo"), QStringLiteral("ul"), QStringLiteral("paragraph")}));
        const std::vector<MarkdownNode>& todos = nodes[0].items;
        QCOMPARE(textsOf(todos), (QStringList{QStringLiteral("做完了"), QStringLiteral("还没做")}));
        QCOMPARE(todos[0].kind, QStringLiteral("todo_item"));
        QVERIFY(todos[0].checked);
        QVERIFY(!todos[1].checked);
        QCOMPARE(nodes[1].items[0].text, QStringLiteral("[X] 大写"));
        QVERIFY(!nodes[1].items[0].number.has_value());
    }

    // The number is kept as a string without its dot. A later ". " inside the text is left alone,
    // and the extra space after "10." is dropped.
    void numberedItemsKeepTheirNumbers()
    {
        const std::vector<MarkdownNode> nodes = MarkdownParser(QStringLiteral("3. 第三. 还有\n10.  第十")).parse();
        QCOMPARE(nodes[0].kind, QStringLiteral("ol"));
        QCOMPARE(nodes[0].items[0].number, std::optional<QString>(QStringLiteral("3")));
        QCOMPARE(nodes[0].items[0].text, QStringLiteral("第三. 还有"));
        QCOMPARE(nodes[0].items[1].number, std::optional<QString>(QStringLiteral("10")));
        QCOMPARE(nodes[0].items[1].kind, QStringLiteral("ol_item"));
    }

    // Two-space steps nest. Each nested list is attached as a child node of the item above it, and
    // the unindented last line ends the outer list as a paragraph.
    void nestedLists()
    {
        MarkdownParser parser(QStringLiteral("- 一\n  - 一点一\n    1. 深\n  - 一点二\n- 二\n尾"));
        const std::vector<MarkdownNode> nodes = parser.parse();
        QCOMPARE(kindsOf(nodes), (QStringList{QStringLiteral("ul"), QStringLiteral("paragraph")}));
        const MarkdownNode& outer = nodes[0];
        QCOMPARE(textsOf(outer.items), (QStringList{QStringLiteral("一"), QStringLiteral("二")}));
        QCOMPARE(outer.items[0].childNodes().size(), size_t(1));
        const MarkdownNode& inner = outer.items[0].childNodes()[0];
        QCOMPARE(inner.kind, QStringLiteral("ul"));
        QCOMPARE(textsOf(inner.items), (QStringList{QStringLiteral("一点一"), QStringLiteral("一点二")}));
        QCOMPARE(inner.items[0].childNodes()[0].kind, QStringLiteral("ol"));
        QVERIFY(outer.items[1].childNodes().empty());
    }

    // parseList consumes only list lines and stops at the first line that is not one.
    // getIndentLevel counts the spaces before the marker: 4 here, and 0 for a line without one.
    void parseListStopsOnTheFirstLineAfterIt()
    {
        MarkdownParser parser(QStringLiteral("- 一\n- 二\n正文"));
        const MarkdownNode list = parser.parseList(MarkdownParser::listPattern());
        QCOMPARE(list.items.size(), size_t(2));
        QCOMPARE(MarkdownParser::getIndentLevel(QStringLiteral("    - 四"), MarkdownParser::listPattern()), 4);
        QCOMPARE(MarkdownParser::getIndentLevel(QStringLiteral("正文"), MarkdownParser::listPattern()), 0);
    }

    // Kinds are stored as ints through k, so expected spans fit a QList<int> column next to their
    // texts.
    void inlineSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QStringList>("texts");
        const auto k = [](MarkdownSpanKind kind) { return int(kind); };
        QTest::newRow("strong") << QStringLiteral("这是**重点**啊")
                                << QList<int>{k(MarkdownSpanKind::Plain), k(MarkdownSpanKind::Strong),
                                              k(MarkdownSpanKind::Plain)}
                                << QStringList{QStringLiteral("这是"), QStringLiteral("重点"), QStringLiteral("啊")};
        // Three stars become one StrongGrey span, not a Strong span wrapped in emphasis.
        QTest::newRow("three stars before two") << QStringLiteral("***很重要***")
                                                << QList<int>{k(MarkdownSpanKind::StrongGrey)}
                                                << QStringList{QStringLiteral("很重要")};
        // With underscores, three give Strong (unlike three stars), two give Strong and one gives
        // Emphasis; the spaces between them stay Plain spans.
        QTest::newRow("underscores") << QStringLiteral("___三___ __二__ _一_")
                                     << QList<int>{k(MarkdownSpanKind::Strong), k(MarkdownSpanKind::Plain),
                                                   k(MarkdownSpanKind::Strong), k(MarkdownSpanKind::Plain),
                                                   k(MarkdownSpanKind::Emphasis)}
                                     << QStringList{QStringLiteral("三"), QStringLiteral(" "), QStringLiteral("二"),
                                                    QStringLiteral(" "), QStringLiteral("一")};
        QTest::newRow("strike and code") << QStringLiteral("~~删~~`x = 1`")
                                         << QList<int>{k(MarkdownSpanKind::Strike), k(MarkdownSpanKind::Code)}
                                         << QStringList{QStringLiteral("删"), QStringLiteral("x = 1")};
        // The tag runs from the hash through the CJK characters and stops at the exclamation mark;
        // the hash itself is not part of the span text.
        QTest::newRow("a tag of Chinese characters") << QStringLiteral("今天#专注到底!")
                                                      << QList<int>{k(MarkdownSpanKind::Plain), k(MarkdownSpanKind::Tag),
                                                                    k(MarkdownSpanKind::Plain)}
                                                      << QStringList{QStringLiteral("今天"), QStringLiteral("专注到底"),
                                                                     QStringLiteral("!")};
        // A hash followed only by a space starts no tag and stays in the plain text.
        QTest::newRow("a lone hash is text") << QStringLiteral("# ") << QList<int>{k(MarkdownSpanKind::Plain)}
                                             << QStringList{QStringLiteral("# ")};
        QTest::newRow("unpaired star stays") << QStringLiteral("2*3") << QList<int>{k(MarkdownSpanKind::Plain)}
                                             << QStringList{QStringLiteral("2*3")};
    }

    // Kinds and texts are compared as separate lists, so a failure shows which of the two differs.
    void inlineSpans()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, texts);
        const std::vector<MarkdownSpan> spans = markdownInlineSpans(text);
        QList<int> actualKinds;
        QStringList actualTexts;
        for (const MarkdownSpan& span : spans) {
            actualKinds.append(int(span.kind));
            actualTexts.append(span.text);
        }
        QCOMPARE(actualKinds, kinds);
        QCOMPARE(actualTexts, texts);
    }

    // Strong uses weight 700 at the given pixel size, and emphasis uses weight 600 in a colour,
    // never italics. Raw markup is escaped, including inside the code span. A tag renders as an
    // image from the neo chip provider. The plain form drops hashes and stars.
    void emphasisStylesAndEscaping()
    {
        const QString strong = markdownSpansHtml(markdownInlineSpans(QStringLiteral("**粗**")), 16);
        QVERIFY(strong.contains(QStringLiteral("font-weight:700")));
        QVERIFY(strong.contains(QStringLiteral("font-size:16px")));
        const QString emphasis = markdownSpansHtml(markdownInlineSpans(QStringLiteral("*轻*")), 15);
        QVERIFY(emphasis.contains(QStringLiteral("font-weight:600; color:#5b5549")));
        QVERIFY(!emphasis.contains(QStringLiteral("italic")));
        const QString markup = markdownSpansHtml(markdownInlineSpans(QStringLiteral("<b>不是粗体</b> & `<i>`")), 16);
        QVERIFY(markup.contains(QStringLiteral("&lt;b&gt;不是粗体&lt;/b&gt; &amp; ")));
        QVERIFY(!markup.contains(QStringLiteral("<b>")));
        const QString tag = markdownSpansHtml(markdownInlineSpans(QStringLiteral("#专注")), 16);
        QVERIFY(tag.contains(QStringLiteral("<img src=\"image://neo/chip/")));
        QCOMPARE(markdownSpansPlain(markdownInlineSpans(QStringLiteral("做 #专注 **吧**"))), QStringLiteral("做 专注 吧"));
    }

    // Sizes fall from 20 at level 1 to 15 at level 6; each level also carries its own accent
    // colour, line height and weight.
    void headingStylesByLevel()
    {
        QCOMPARE(markdownHeadingStyle(1).size, 20);
        QCOMPARE(markdownHeadingStyle(1).accent, QRgb(0xFF2563EB));
        QCOMPARE(markdownHeadingStyle(2).lineHeight, 1.35);
        QCOMPARE(markdownHeadingStyle(3).accent, QRgb(0xFF7BD389));
        QCOMPARE(markdownHeadingStyle(5).weight, 700);
        QCOMPARE(markdownHeadingStyle(6).size, 15);
    }

    // Every list item becomes one row, whatever its depth. Indents are 0, 8 and 24 for depths 0, 1
    // and 2, not a fixed step. The tester checks each model change as it happens.
    void rendererRowsIndentNestedItems()
    {
        MarkdownRenderModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setText(QStringLiteral("- 一\n  - 一点一\n    - 一点一点一\n- 二"));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(indentsOf(model), (QList<int>{0, 8, 24, 0}));
        QCOMPARE(model.data(model.index(1), MarkdownRenderModel::MarkerRole).toString(), QStringLiteral("ul"));
    }

    void rendererRowsCarryMarkersAndStyles()
    {
        MarkdownRenderModel model;
        model.setBaseSize(15);
        model.setText(QStringLiteral("## 二级\n- [x] 完成\n1. 一\n---"));
        QCOMPARE(model.rowCount(), 4);
        const auto value = [&model](int row, int role) { return model.data(model.index(row), role); };
        QCOMPARE(value(0, MarkdownRenderModel::KindRole).toString(), QStringLiteral("header"));
        QCOMPARE(value(0, MarkdownRenderModel::FontSizeRole).toInt(), 17);
        QCOMPARE(value(1, MarkdownRenderModel::CheckedRole).toBool(), true);
        QCOMPARE(value(1, MarkdownRenderModel::FontSizeRole).toInt(), 15);
        QCOMPARE(value(2, MarkdownRenderModel::NumberRole).toString(), QStringLiteral("1"));
        QCOMPARE(value(3, MarkdownRenderModel::KindRole).toString(), QStringLiteral("hr"));
    }

    // Only http and https addresses produce an ImageUrl; file, qrc and relative addresses give an
    // empty string.
    void imagesLoadOnlyFromTheWeb_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << QStringLiteral("https://example.com/a.png") << QStringLiteral("https://example.com/a.png");
        QTest::newRow("http") << QStringLiteral("http://example.com/a.png") << QStringLiteral("http://example.com/a.png");
        QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("a resource") << QStringLiteral("qrc:/assets/app_icon.png") << QString();
        QTest::newRow("a relative path") << QStringLiteral("a.png") << QString();
    }

    // Whatever the address, ImageSourceRole still returns the original markdown line, so a refused
    // image stays visible as text.
    void imagesLoadOnlyFromTheWeb()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        MarkdownRenderModel model;
        model.setText(QStringLiteral("![图](%1)").arg(address));
        QCOMPARE(model.data(model.index(0), MarkdownRenderModel::ImageUrlRole).toString(), url);
        QCOMPARE(model.data(model.index(0), MarkdownRenderModel::ImageSourceRole).toString(),
                 QStringLiteral("![图](%1)").arg(address));
    }
};

// Unlike the timing test's QTEST_GUILESS_MAIN, this main creates a GUI application object for the
// model.
QTEST_MAIN(TestMarkdown)
#include "tst_markdown.moc"
