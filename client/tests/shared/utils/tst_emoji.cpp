/*
 * Checks emoji detection by whole grapheme clusters: isEmojiGrapheme judges one cluster,
 * firstEmoji finds the first emoji anywhere, leadingEmoji only one at the start after blanks, and
 * withoutLeadingEmoji removes that leading one and trims what remains. Sequences of several code
 * points, such as skin-tone modifiers, joined families, flags, keycaps and hearts with a variation
 * selector, must come back as one unit, never split. Each table row gives an empty string where no
 * result is expected.
 */
#include "shared/utils/emoji.h"

#include <QTest>

using namespace tandrel;

namespace {

// Literal code points keep the multi-part emoji of the tables readable in any editor.
QString cps(std::initializer_list<char32_t> codePoints)
{
    // fromUcs4 encodes each code point as UTF-16, so those above U+FFFF become surrogate pairs.
    return QString::fromUcs4(codePoints.begin(), qsizetype(codePoints.size()));
}

const QString kSkinTone = cps({0x1F44D, 0x1F3FD}); // thumbs up, medium skin tone
// Four people joined by U+200D zero width joiners into one cluster.
const QString kFamily = cps({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 0x200D, 0x1F466});
// Two regional indicators that together form one flag.
const QString kFlag = cps({0x1F1E8, 0x1F1F3});
// A plain digit made into a keycap by the two code points after it; the digit alone is not an
// emoji.
const QString kKeycap = cps({0x0031, 0xFE0F, 0x20E3});
const QString kHeartWithSelector = cps({0x2764, 0xFE0F});
const QString kRainbowFlag = cps({0x1F3F3, 0xFE0F, 0x200D, 0x1F308});

} // namespace

class TestEmoji : public QObject {
    Q_OBJECT

private slots:
    void isEmojiGrapheme_data()
    {
        QTest::addColumn<QString>("grapheme");
        QTest::addColumn<bool>("expected");
        QTest::newRow("plain pictograph") << QStringLiteral("📚") << true;
        QTest::newRow("skin tone") << kSkinTone << true;
        QTest::newRow("zwj family") << kFamily << true;
        QTest::newRow("heart with variation selector") << kHeartWithSelector << true;
        QTest::newRow("flag") << kFlag << true;
        QTest::newRow("keycap") << kKeycap << true;
        // A regional indicator without its partner is not counted as an emoji.
        QTest::newRow("a lone regional indicator") << cps({0x1F1E8}) << false;
        QTest::newRow("digit") << QStringLiteral("1") << false;
        QTest::newRow("han character") << QStringLiteral("写") << false;
        // Full-width punctuation and han characters are wide but not emoji.
        QTest::newRow("full-width punctuation") << QStringLiteral("！") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void isEmojiGrapheme()
    {
        QFETCH(QString, grapheme);
        QFETCH(bool, expected);
        QCOMPARE(tandrel::isEmojiGrapheme(grapheme), expected);
    }

    void emojiAreFoundWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("rest");
        // An empty expected value means no result: the test checks has_value against isEmpty.
        const QString none;
        QTest::newRow("leading plain") << QStringLiteral("📚 读书") << QStringLiteral("📚") << QStringLiteral("📚")
                                       << QStringLiteral("读书");
        // Leading ASCII blanks and the ideographic space U+3000 are skipped before the emoji, and
        // the rest is trimmed at both ends.
        QTest::newRow("blanks before the emoji") << QStringLiteral("  \u3000📚读书 ") << QStringLiteral("📚")
                                                 << QStringLiteral("📚") << QStringLiteral("读书");
        QTest::newRow("skin tone stays whole") << kSkinTone + QStringLiteral(" 点赞") << kSkinTone << kSkinTone
                                               << QStringLiteral("点赞");
        QTest::newRow("family stays whole") << kFamily + QStringLiteral("家庭聚餐") << kFamily << kFamily
                                            << QStringLiteral("家庭聚餐");
        QTest::newRow("rainbow flag stays whole") << kRainbowFlag + QStringLiteral(" 游行") << kRainbowFlag
                                                  << kRainbowFlag << QStringLiteral("游行");
        QTest::newRow("flag stays whole") << kFlag + QStringLiteral(" 旅行") << kFlag << kFlag
                                          << QStringLiteral("旅行");
        QTest::newRow("keycap stays whole") << kKeycap + QStringLiteral(" 第一步") << kKeycap << kKeycap
                                            << QStringLiteral("第一步");
        // An emoji past the start is found by firstEmoji but is not leading, so the text comes
        // back unchanged, blanks included.
        QTest::newRow("emoji later in the text") << QStringLiteral("去跑步 🏃 吧") << QStringLiteral("🏃") << none
                                                 << QStringLiteral("去跑步 🏃 吧");
        // The digit at the start is not an emoji, so the keycap at the end is only a first emoji,
        // never a leading one.
        QTest::newRow("digit before a keycap is not an emoji")
            << QStringLiteral("1 件事 ") + kKeycap << kKeycap << none << QStringLiteral("1 件事 ") + kKeycap;
        // With no leading emoji, the text is still trimmed.
        QTest::newRow("no emoji") << QStringLiteral(" 写周报 ") << none << none << QStringLiteral("写周报");
        QTest::newRow("only an emoji") << kHeartWithSelector << kHeartWithSelector << kHeartWithSelector << QString();
        QTest::newRow("empty") << QString() << none << none << QString();
    }

    void emojiAreFoundWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, leading);
        QFETCH(QString, rest);
        QCOMPARE(firstEmoji(text).value_or(QString()), first);
        QCOMPARE(firstEmoji(text).has_value(), !first.isEmpty());
        QCOMPARE(leadingEmoji(text).value_or(QString()), leading);
        QCOMPARE(leadingEmoji(text).has_value(), !leading.isEmpty());
        // The rest is compared as well, so the blank after a leading emoji is expected to be
        // removed.
        QCOMPARE(withoutLeadingEmoji(text), rest);
    }
};

QTEST_GUILESS_MAIN(TestEmoji)
#include "tst_emoji.moc"
