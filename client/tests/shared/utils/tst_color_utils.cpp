/*
 * Table-driven check of colorFromString: text that reads as a decimal or 0x/0X-prefixed
 * hexadecimal integer, with outer blanks trimmed, gives its low 32 bits as the ARGB value, while
 * any other text, and a missing value, gives one fallback colour.
 */
#include "shared/utils/color_utils.h"

#include <QTest>

using namespace tandrel;

class TestColorUtils : public QObject {
    Q_OBJECT

private slots:
    void colorFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<quint32>("argb");
        // The isNull column turns this row into std::nullopt, no value at all, unlike the
        // empty-string row below.
        QTest::newRow("null") << QString() << true << quint32(0xFFB8B2A7);
        QTest::newRow("decimal") << QString::number(0xFFFF7A6Bu) << false << quint32(0xFFFF7A6B);
        QTest::newRow("hex with prefix") << QStringLiteral("0x80102030") << false << quint32(0x80102030);
        QTest::newRow("upper-case prefix and digits") << QStringLiteral("0XFFABCDEF") << false << quint32(0xFFABCDEF);
        QTest::newRow("surrounding blanks") << QStringLiteral(" 4278190335 ") << false << quint32(0xFF0000FF);
        // 0x1FF00FF00 needs 33 bits; the top bit is dropped.
        QTest::newRow("wider than 32 bits keeps the low bits") << QString::number(0x1FF00FF00LL) << false
                                                               << quint32(0xFF00FF00);
        // Minus one in two's complement sets all 32 bits.
        QTest::newRow("minus one is all bits") << QStringLiteral("-1") << false << quint32(0xFFFFFFFF);
        QTest::newRow("not a number") << QStringLiteral("red") << false << quint32(0xFFB8B2A7);
        QTest::newRow("hex without prefix") << QStringLiteral("FF00FF00") << false << quint32(0xFFB8B2A7);
        QTest::newRow("css form") << QStringLiteral("#FF00FF00") << false << quint32(0xFFB8B2A7);
        QTest::newRow("empty") << QStringLiteral("") << false << quint32(0xFFB8B2A7);
        QTest::newRow("inner blank") << QStringLiteral("12 34") << false << quint32(0xFFB8B2A7);
        // A number too large to parse falls back instead of being cut down like the 33-bit row.
        QTest::newRow("overflow") << QStringLiteral("99999999999999999999999") << false << quint32(0xFFB8B2A7);
    }

    void colorFromString()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNull);
        QFETCH(quint32, argb);
        const std::optional<QString> input = isNull ? std::nullopt : std::optional<QString>(text);
        // rgba() gives the colour as one integer with alpha in the top byte, matching the
        // hexadecimal layout of the rows.
        QCOMPARE(tandrel::colorFromString(input).rgba(), argb);
    }
};

QTEST_GUILESS_MAIN(TestColorUtils)
#include "tst_color_utils.moc"
