/*
 * Checks the two pure text functions behind AiService with table-driven rows and no network.
 * parseDecomposedSteps turns a model answer into at most ten Subtasks: it removes numbering,
 * bullets, headings, emphasis, invisible characters and trailing full stops, and it drops lines
 * that end up empty or end in a colon. applyEmojiLines matches non-blank "emoji,level" lines to
 * tasks by position, prefixing the emoji to the name and setting the level when it is numeric.
 */
#include "core/services/ai_service.h"

#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

// "<null>" tells a missing content apart from an empty one in the comparison.
QStringList contents(const QList<Subtask>& steps)
{
    QStringList texts;
    for (const Subtask& step : steps)
        texts.append(step.content().value_or(u"<null>"_s));
    return texts;
}

// Content and colour are fixed, so each expected copyWith differs from its input only in name and
// level.
Todo task(qint64 id, std::optional<QString> name, qint64 level)
{
    return Todo({.name = std::move(name), .id = id, .content = u"内容"_s, .level = level, .color = u"4294198070"_s});
}

} // namespace

class TestAiServiceParsing : public QObject {
    Q_OBJECT

private slots:
    void stepsAreCleanedLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The heading text survives as a step once "#" is removed; "1.", "2)" and "(3)" all count
        // as numbering.
        QTest::newRow("numbered list under a heading")
            << u"# 准备工作\n1. 打开电脑\n2) 写大纲。\n(3) 发给老师"_s
            << QStringList {u"准备工作"_s, u"打开电脑"_s, u"写大纲"_s, u"发给老师"_s};
        // A line that ends in a colon, Chinese or Latin, is dropped even when numbered, as a
        // heading or introduction.
        QTest::newRow("heading and introduction ending in a colon are dropped")
            << u"## 步骤：\n下面是具体步骤:\n1. 准备材料：\n- 洗碗"_s << QStringList {u"洗碗"_s};
        // A line left empty once its bullet and emoji are removed is dropped.
        QTest::newRow("bullet and emoji only is dropped") << u"- 🎉\n* ✅ \n• 收拾桌面"_s << QStringList {u"收拾桌面"_s};
        QTest::newRow("Chinese numbering of the Nth step")
            << u"第 1 步：打开文档\n第2步.写标题\n第 3 步 列提纲\n第10步、检查"_s
            << QStringList {u"打开文档"_s, u"写标题"_s, u"列提纲"_s, u"检查"_s};
        // Markers accept one or two digits, as "12、" shows.
        QTest::newRow("number and enumeration comma") << u"1、洗衣服\n12、晾衣服"_s
                                                       << QStringList {u"洗衣服"_s, u"晾衣服"_s};
        QTest::newRow("number and colon") << u"1: 拖地\n2：扫地"_s << QStringList {u"拖地"_s, u"扫地"_s};
        // A dot followed by a digit makes a decimal, not a marker.
        QTest::newRow("decimal number keeps its digits") << u"1.5 公里慢跑"_s << QStringList {u"1.5 公里慢跑"_s};
        // Three digits followed by a dot are not taken as a marker, so the text stays whole.
        QTest::newRow("three-digit number is no marker") << u"100. 个俯卧撑"_s << QStringList {u"100. 个俯卧撑"_s};
        // Heading, number, bold and code marks are removed together; the backticks go but the code
        // text stays, and a quote mark followed by a bullet is removed too.
        QTest::newRow("run of markers goes at once") << u"## 1. **打开** `vim`\n> - 引用的步骤"_s
                                                      << QStringList {u"打开 vim"_s, u"引用的步骤"_s};
        QTest::newRow("emphasis before the number") << u"**1.** 读书"_s << QStringList {u"读书"_s};
        // A single star between characters inside the text is kept; only markup marks are removed.
        QTest::newRow("single star inside a step stays") << u"做 5*3 道题"_s << QStringList {u"做 5*3 道题"_s};
        // Zero-width characters and the byte-order mark are removed before the empty test, so a
        // line holding only a joiner is dropped.
        QTest::newRow("invisible characters") << u"\u200B-\u200C 跑步\u2060\uFEFF\n\u200D"_s << QStringList {u"跑步"_s};
        // U+3000 counts as white space, both around the Chinese step numbering and after a numeric
        // marker.
        QTest::newRow("ideographic space is white space")
            << u"\u3000第\u30002\u3000步\u3000读书\n1.\u3000写字"_s << QStringList {u"读书"_s, u"写字"_s};
        // Full-width and Arabic-Indic digits do not form a marker, so those lines keep their
        // numbers.
        QTest::newRow("only ASCII digits number a step")
            << u"１. 全角数字\n٣. 阿拉伯数字"_s << QStringList {u"１. 全角数字"_s, u"٣. 阿拉伯数字"_s};
        QTest::newRow("trailing full stops, Chinese and Latin") << u"读书。。\n写字...\n画画 。"_s
                                                                 << QStringList {u"读书"_s, u"写字"_s, u"画画"_s};
        // The colon test runs before the trailing full stop is removed, so "：。" is kept and ends
        // in the colon.
        QTest::newRow("colon is tested before the full stops go") << u"准备以下材料：。"_s
                                                                  << QStringList {u"准备以下材料："_s};
        QTest::newRow("CR LF line ends") << u"1. 读书\r\n2. 写字\r\n"_s << QStringList {u"读书"_s, u"写字"_s};
        // Lines that are only a marker, a rule such as --- or ***, or a bare "#" yield no step.
        QTest::newRow("marker without text") << u"1.\n---\n***\n#"_s << QStringList {};
        // A number with no marker punctuation after it is kept as text.
        QTest::newRow("a bare number is a step") << u"2024"_s << QStringList {u"2024"_s};
        QTest::newRow("Latin text") << u"- Write the intro."_s << QStringList {u"Write the intro"_s};
        QTest::newRow("empty") << QString() << QStringList {};
        QTest::newRow("only blank lines") << u"\n  \n\t\n"_s << QStringList {};
    }

    void stepsAreCleanedLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(contents(parseDecomposedSteps(text)), expected);
    }

    // A parsed step carries only its content: no id, not complete and no subtasks.
    void stepsHaveOnlyTheirContent()
    {
        const QList<Subtask> steps = parseDecomposedSteps(u"1. 读书"_s);
        QCOMPARE(steps, QList<Subtask> {Subtask({.content = u"读书"_s})});
        QVERIFY(!steps.first().id());
        QVERIFY(!steps.first().isComplete());
        QVERIFY(!steps.first().subtasks());
    }

    // Of twelve numbered lines only the first ten are kept, in their original order.
    void atMostTenStepsAreKept()
    {
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines.append(u"%1. 步骤%1"_s.arg(i));
        const QStringList steps = contents(parseDecomposedSteps(lines.join(u'\n')));
        QCOMPARE(steps.size(), 10);
        QCOMPARE(steps.first(), u"步骤1"_s);
        QCOMPARE(steps.last(), u"步骤10"_s);
    }

    // Blank lines are skipped before matching, so line n applies to task n; a level that is not a
    // number, such as "难", leaves the level unchanged.
    void emojiLinesApplyToTasksInOrder_data()
    {
        QTest::addColumn<QList<Todo>>("todos");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Todo>>("expected");
        const Todo a = task(1, u"洗碗"_s, 1);
        const Todo b = task(2, u"写作业"_s, 2);
        const Todo c = task(3, u"跑步"_s, 0);
        QTest::newRow("emoji and level") << QList<Todo> {a, b} << u"🍽️,2\n📚,4"_s
                                         << QList<Todo> {a.copyWith({.name = u"🍽️ 洗碗"_s, .level = 2}),
                                                b.copyWith({.name = u"📚 写作业"_s, .level = 4})};
        QTest::newRow("blank lines do not shift the matching")
            << QList<Todo> {a, b} << u"\n🍽️,2\n\n\n📚,4\n"_s
            << QList<Todo> {a.copyWith({.name = u"🍽️ 洗碗"_s, .level = 2}), b.copyWith({.name = u"📚 写作业"_s, .level = 4})};
        QTest::newRow("only the emoji") << QList<Todo> {a, b} << u"🍽️\n📚,难"_s
                                        << QList<Todo> {a.copyWith({.name = u"🍽️ 洗碗"_s}), b.copyWith({.name = u"📚 写作业"_s})};
        QTest::newRow("only the level") << QList<Todo> {a} << u",5"_s << QList<Todo> {a.copyWith({.level = 5})};
        QTest::newRow("more lines than tasks") << QList<Todo> {a, b} << u"🍽️,2\n📚,4\n🏃,3"_s
                                               << QList<Todo> {a.copyWith({.name = u"🍽️ 洗碗"_s, .level = 2}),
                                                      b.copyWith({.name = u"📚 写作业"_s, .level = 4})};
        // Tasks beyond the last line come back unchanged, and extra lines are ignored.
        QTest::newRow("more tasks than lines") << QList<Todo> {a, b, c} << u"🍽️,2"_s
                                               << QList<Todo> {a.copyWith({.name = u"🍽️ 洗碗"_s, .level = 2}), b, c};
        // With no name, the emoji becomes the whole name, with no space added.
        QTest::newRow("task without a name gets the emoji alone")
            << QList<Todo> {task(4, std::nullopt, 1)} << u"❓,3"_s
            << QList<Todo> {task(4, std::nullopt, 1).copyWith({.name = u"❓"_s, .level = 3})};
        QTest::newRow("empty answer") << QList<Todo> {a, b} << QString() << QList<Todo> {a, b};
        QTest::newRow("no tasks") << QList<Todo> {} << u"🍽️,2"_s << QList<Todo> {};
    }

    void emojiLinesApplyToTasksInOrder()
    {
        QFETCH(QList<Todo>, todos);
        QFETCH(QString, text);
        QFETCH(QList<Todo>, expected);
        QCOMPARE(applyEmojiLines(todos, text), expected);
    }
};

QTEST_GUILESS_MAIN(TestAiServiceParsing)
#include "tst_ai_service_parsing.moc"
