#include "features/todos/todo_ai_parse.h"

#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;

using Levels = QList<std::optional<qint64>>;

class TestTodoAiParse : public QObject {
    Q_OBJECT

private slots:
    void linesAreSplitAtTheFirstComma_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("emojis");
        // One expected level per parsed line; nullopt means the line sets no level.
        QTest::addColumn<Levels>("levels");
        QTest::newRow("one per line") << u"🍎,2\n📚,3"_s << QStringList {u"🍎"_s, u"📚"_s} << Levels {2, 3};
        QTest::newRow("blank lines belong to no task") << u"\n🍎,2\n \n\t\n📚,3\n\n"_s << QStringList {u"🍎"_s, u"📚"_s}
                                                       << Levels {2, 3};
        QTest::newRow("CR LF and spaces around the parts") << u"  🍎 , 4 \r\n📚,1\r\n"_s << QStringList {u"🍎"_s, u"📚"_s}
                                                           << Levels {4, 1};
        QTest::newRow("byte-order mark and ideographic space are trimmed")
            << u"\uFEFF🍎,2\u3000"_s << QStringList {u"🍎"_s} << Levels {2};
        // Without a comma, the whole trimmed line is the emoji and the level is absent.
        QTest::newRow("no comma sets only the emoji") << u"🍎"_s << QStringList {u"🍎"_s} << Levels {std::nullopt};
        // A leading comma gives an empty emoji string, not a missing line.
        QTest::newRow("leading comma sets only the level") << u",4"_s << QStringList {QString()} << Levels {4};
        QTest::newRow("further parts are ignored") << u"🍎,2,9"_s << QStringList {u"🍎"_s} << Levels {2};
        // Only the ASCII comma splits, so U+FF0C stays inside the emoji text and no level is read.
        QTest::newRow("full-width comma is no separator") << u"🍎，2"_s << QStringList {u"🍎，2"_s} << Levels {std::nullopt};
        QTest::newRow("nothing but blanks") << u"\n \n"_s << QStringList {} << Levels {};
        QTest::newRow("empty") << QString() << QStringList {} << Levels {};
    }

    void linesAreSplitAtTheFirstComma()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, emojis);
        QFETCH(Levels, levels);
        const QList<TodoAiLine> lines = parseTodoAiLines(text);
        // Lengths are compared first, so the indexed loop below cannot run past either list.
        QCOMPARE(lines.size(), emojis.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.at(i).emoji, emojis.at(i));
            QCOMPARE(lines.at(i).level, levels.at(i));
        }
    }

    void levelIsAnyIntegerOrNothing_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("decimal") << u"5"_s << std::optional<qint64>(5);
        QTest::newRow("plus sign") << u"+5"_s << std::optional<qint64>(5);
        QTest::newRow("negative, not validated") << u"-3"_s << std::optional<qint64>(-3);
        QTest::newRow("out of range, not validated") << u"42"_s << std::optional<qint64>(42);
        // 08 reads as 8: a leading zero does not switch to octal, while the 0x prefix switches to
        // base 16 in either letter case.
        QTest::newRow("leading zero is decimal, not octal") << u"08"_s << std::optional<qint64>(8);
        QTest::newRow("hexadecimal") << u"0x1F"_s << std::optional<qint64>(31);
        QTest::newRow("hexadecimal, upper-case prefix") << u"0X1f"_s << std::optional<qint64>(31);
        // The sign goes before the prefix: -0x10 is −16.
        QTest::newRow("negative hexadecimal") << u"-0x10"_s << std::optional<qint64>(-16);
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        QTest::newRow("word") << u"难"_s << std::optional<qint64>();
        QTest::newRow("fraction") << u"1.5"_s << std::optional<qint64>();
        // Fractions, exponents, inner spaces and full-width digits all give no level rather than a
        // partial number.
        QTest::newRow("exponent") << u"1e3"_s << std::optional<qint64>();
        QTest::newRow("prefix without digits") << u"0x"_s << std::optional<qint64>();
        QTest::newRow("space inside") << u"1 2"_s << std::optional<qint64>();
        QTest::newRow("full-width digit") << u"３"_s << std::optional<qint64>();
        // A value beyond the qint64 range gives no level instead of wrapping or clamping.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << std::optional<qint64>();
    }

    void levelIsAnyIntegerOrNothing()
    {
        QFETCH(QString, level);
        QFETCH(std::optional<qint64>, expected);
        // Each level text follows "🍎," on a single line, so it is exactly the text after the first
        // comma.
        const QList<TodoAiLine> lines = parseTodoAiLines(u"🍎,"_s + level);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().level, expected);
    }
};

QTEST_GUILESS_MAIN(TestTodoAiParse)
#include "tst_todo_ai_parse.moc"
