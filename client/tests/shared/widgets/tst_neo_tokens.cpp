// Colour, timing and size rules of the visual language.
#include "shared/widgets/neo_button_style.h"
#include "shared/widgets/neo_colors.h"
#include "shared/widgets/neo_dialogs.h"
#include "shared/widgets/neo_motion.h"
#include "shared/widgets/neo_snacks.h"
#include "shared/widgets/neo_timing.h"

#include <QTest>

using namespace tandrel;

// Each private slot runs as one QtTest case; a slot with a matching _data slot runs once per row
// added there, and QFETCH reads that row's columns by the names given to addColumn.
class TestNeoTokens : public QObject {
    Q_OBJECT

private slots:
    // Every expected label is either ink or white, so the rows fix which of the two onColor picks
    // for each fill; the last row uses a literal colour from outside the named palette.
    void onColorPicksTheBetterContrast_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("highlight yellow") << NeoColors::highlight() << NeoColors::ink();
        QTest::newRow("primary blue") << NeoColors::primary() << QColor(Qt::white);
        QTest::newRow("white") << QColor(Qt::white) << NeoColors::ink();
        QTest::newRow("ink") << NeoColors::ink() << QColor(Qt::white);
        QTest::newRow("danger red") << NeoColors::danger() << NeoColors::ink();
        QTest::newRow("dark task teal") << QColor(0x1E7B34) << QColor(Qt::white);
    }

    // Rows run one at a time, and a failing QCOMPARE names the row, such as "danger red", in the
    // report.
    void onColorPicksTheBetterContrast()
    {
        QFETCH(QColor, fill);
        QFETCH(QColor, expected);
        QCOMPARE(NeoColors::onColor(fill), expected);
    }

    // Under the WCAG formula (L1 + 0.05) / (L2 + 0.05), black has luminance 0 and white 1, giving
    // 1.05 / 0.05 = 21. Passing the pair in both orders shows the lighter colour always goes on
    // top, and identical colours give the floor of 1.
    void contrastIsTheWcagRatio()
    {
        // QCOMPARE on doubles is a fuzzy comparison, so tiny rounding in the luminance maths does
        // not fail these exact-looking values.
        QCOMPARE(NeoColors::contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(NeoColors::contrast(Qt::white, Qt::black), 21.0);
        QCOMPARE(NeoColors::contrast(NeoColors::primary(), NeoColors::primary()), 1.0);
        // Blue on white is a well-known 5.17:1.
        QVERIFY(qAbs(NeoColors::contrast(NeoColors::primary(), Qt::white) - 5.17) < 0.01);
    }

    // Rows cover two regimes. A saturated fill is mixed with ink, at 0.06 when hovered and 0.12
    // when pressed. White, transparent and the very light page fill instead take the sunken token
    // on hover, and the even mix of sunken and rule on press.
    void stateFillDarkensOrSinks_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QColor>("expected");
        // Built once because the white and transparent pressed rows both expect it.
        const QColor pressedSunken = NeoColors::mix(NeoColors::sunken(), NeoColors::rule(), 0.5);
        QTest::newRow("primary hovered") << NeoColors::primary() << false
                                         << NeoColors::mix(NeoColors::primary(), NeoColors::ink(), 0.06);
        QTest::newRow("primary pressed") << NeoColors::primary() << true
                                         << NeoColors::mix(NeoColors::primary(), NeoColors::ink(), 0.12);
        QTest::newRow("white hovered") << QColor(Qt::white) << false << NeoColors::sunken();
        QTest::newRow("white pressed") << QColor(Qt::white) << true << pressedSunken;
        // A transparent fill still gets a visible hover and press colour, the same one white gets.
        QTest::newRow("transparent hovered") << QColor(Qt::transparent) << false << NeoColors::sunken();
        QTest::newRow("transparent pressed") << QColor(Qt::transparent) << true << pressedSunken;
        QTest::newRow("page is very light") << NeoColors::page() << false << NeoColors::sunken();
    }

    void stateFillDarkensOrSinks()
    {
        QFETCH(QColor, fill);
        QFETCH(bool, pressed);
        QFETCH(QColor, expected);
        QCOMPARE(NeoColors::stateFill(fill, pressed), expected);
    }

    // The ARGB value goes out as unsigned decimal. With alpha FF, 0xFFB8B2A7 is 4290294439, which
    // is above 2147483647, so signed 32-bit formatting would not produce this text.
    void taskColoursAreStoredAsArgbDecimalText()
    {
        QCOMPARE(NeoColors::argbText(QColor::fromRgba(0xFFB8B2A7)), QStringLiteral("4290294439"));
        // The palette has exactly ten entries; its last entry, index 9, is read back from a
        // variant as a QColor.
        QCOMPARE(NeoColors::taskColors().size(), 10);
        QCOMPARE(NeoColors::taskColors().at(9).value<QColor>(), QColor::fromRgba(0xFF4DC2A6));
    }

    // Every row fits 1200 ms plus 60 ms per character, clamped to 2000–6000. Worked through: 10
    // gives 1800, raised to 2000; 14 gives 2040; 50 gives 4200; 80 gives 6000; 100 gives 7200, cut
    // to 6000.
    void tipDwellGrowsWithTheTextWithinLimits_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << 0 << 2000;
        QTest::newRow("10 characters") << 10 << 2000;
        QTest::newRow("14 characters, first above the floor") << 14 << 2040;
        QTest::newRow("50 characters") << 50 << 4200;
        QTest::newRow("80 characters, the ceiling") << 80 << 6000;
        QTest::newRow("100 characters") << 100 << 6000;
    }

    void tipDwellGrowsWithTheTextWithinLimits()
    {
        QFETCH(int, length);
        QFETCH(int, expected);
        QCOMPARE(NeoTiming::tipDwell(length), expected);
    }

    // Every row fits min(30, 700 / max(count, 1)) in integer division. 24 gives 29, 70 gives 10,
    // and 1000 gives 0, so very long text appears at once. An empty text is treated as one
    // character.
    void typewriterFinishesWithin700Ms_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("delay");
        QTest::newRow("none counts as one") << 0 << 30;
        QTest::newRow("5 characters") << 5 << 30;
        QTest::newRow("24 characters") << 24 << 29;
        QTest::newRow("70 characters") << 70 << 10;
        QTest::newRow("1000 characters") << 1000 << 0;
    }

    void typewriterFinishesWithin700Ms()
    {
        QFETCH(int, count);
        QFETCH(int, delay);
        QCOMPARE(NeoTiming::typewriterDelay(count), delay);
        // Checks the total budget as well as the single value, so a changed delay cannot pass
        // while running past 700 ms.
        QVERIFY(delay * std::max(count, 1) <= 700);
    }

    // Counts are of grapheme clusters, not code points. The joined family emoji and the two-symbol
    // flag each count as one, and a skin-tone modifier merges with the emoji before it.
    void graphemesAreUserPerceivedCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("Chinese") << QStringLiteral("今天也要加油") << 6;
        QTest::newRow("family emoji with joiners") << QStringLiteral("👨‍👩‍👧") << 1;
        QTest::newRow("flag") << QStringLiteral("🇨🇳") << 1;
        QTest::newRow("skin tone then a letter") << QStringLiteral("👍🏽a") << 2;
        QTest::newRow("empty") << QString() << 0;
    }

    void graphemesAreUserPerceivedCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(NeoTiming::graphemeCount(text), count);
    }

    // NeoMotion is one shared instance, so the case sets reduced to false before it starts and
    // again when it ends; later cases in the same process then see normal durations.
    void motionDurationsVanishWhenReduced()
    {
        NeoMotion* motion = NeoMotion::instance();
        motion->setReduced(false);
        QCOMPARE(motion->of(NeoMotion::LargeMs), 400);
        motion->setReduced(true);
        QCOMPARE(motion->of(NeoMotion::LargeMs), 0);
        motion->setReduced(false);
    }

    // An invalid QColor means no custom fill. A custom fill replaces the variant's fill, takes the
    // label colour matching onColor's choices (white on primary, ink on highlight), and makes even
    // a Ghost button outlined.
    void buttonLooksFollowTheVariant_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QColor>("customFill");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("label");
        QTest::addColumn<bool>("outlined");
        // Default-constructed, so it is invalid, which marks "no custom fill".
        const QColor none;
        const QColor white(Qt::white);
        QTest::newRow("primary") << int(NeoButtonVariant::Primary) << none << NeoColors::primary() << white << true;
        QTest::newRow("secondary") << int(NeoButtonVariant::Secondary) << none << white << NeoColors::ink() << true;
        QTest::newRow("success") << int(NeoButtonVariant::Success) << none << NeoColors::success() << NeoColors::ink()
                                 << true;
        QTest::newRow("danger") << int(NeoButtonVariant::Danger) << none << NeoColors::danger() << NeoColors::ink()
                                << true;
        QTest::newRow("ghost") << int(NeoButtonVariant::Ghost) << none << QColor(Qt::transparent) << NeoColors::ink()
                               << false;
        QTest::newRow("ghost with a custom fill") << int(NeoButtonVariant::Ghost) << NeoColors::primary()
                                                 << NeoColors::primary() << white << true;
        QTest::newRow("primary with yellow") << int(NeoButtonVariant::Primary) << NeoColors::highlight()
                                             << NeoColors::highlight() << NeoColors::ink() << true;
    }

    void buttonLooksFollowTheVariant()
    {
        QFETCH(int, variant);
        QFETCH(QColor, customFill);
        QFETCH(QColor, fill);
        QFETCH(QColor, label);
        QFETCH(bool, outlined);
        QCOMPARE(NeoButtonStyle::fill(variant, customFill), fill);
        QCOMPARE(NeoButtonStyle::label(variant, customFill), label);
        QCOMPARE(NeoButtonStyle::outlined(variant, customFill), outlined);
    }

    // Heights step down by 8 (52, 44, 36), and only Small drops to a 14 px font at weight 700.
    void buttonSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("weight");
        QTest::newRow("large") << int(NeoButtonSize::Large) << 52 << 24 << 12 << 15 << 800;
        QTest::newRow("medium") << int(NeoButtonSize::Medium) << 44 << 16 << 8 << 15 << 800;
        QTest::newRow("small") << int(NeoButtonSize::Small) << 36 << 12 << 4 << 14 << 700;
    }

    void buttonSizes()
    {
        QFETCH(int, size);
        QFETCH(int, height);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(int, fontSize);
        QFETCH(int, weight);
        QCOMPARE(NeoButtonStyle::minHeight(size), height);
        QCOMPARE(NeoButtonStyle::horizontalPadding(size), horizontal);
        QCOMPARE(NeoButtonStyle::verticalPadding(size), vertical);
        QCOMPARE(NeoButtonStyle::fontSize(size), fontSize);
        QCOMPARE(NeoButtonStyle::fontWeight(size), weight);
    }

    // Destructive makes confirm Danger, and Danger wins over emphasis. Emphasising cancel makes it
    // Primary and demotes confirm to Secondary. Focus starts on cancel whenever either flag is
    // set.
    void confirmationButtons_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("emphasizeCancel");
        QTest::addColumn<int>("cancelVariant");
        QTest::addColumn<int>("confirmVariant");
        QTest::addColumn<bool>("focusCancel");
        QTest::newRow("plain") << false << false << int(NeoButtonVariant::Ghost) << int(NeoButtonVariant::Primary)
                               << false;
        QTest::newRow("destructive") << true << false << int(NeoButtonVariant::Ghost)
                                     << int(NeoButtonVariant::Danger) << true;
        QTest::newRow("cancel emphasised") << false << true << int(NeoButtonVariant::Primary)
                                           << int(NeoButtonVariant::Secondary) << true;
        QTest::newRow("both") << true << true << int(NeoButtonVariant::Primary) << int(NeoButtonVariant::Danger)
                              << true;
    }

    void confirmationButtons()
    {
        QFETCH(bool, destructive);
        QFETCH(bool, emphasizeCancel);
        QFETCH(int, cancelVariant);
        QFETCH(int, confirmVariant);
        QFETCH(bool, focusCancel);
        const NeoConfirmLayout layout = neoConfirmLayout(destructive, emphasizeCancel);
        QCOMPARE(int(layout.cancelVariant), cancelVariant);
        QCOMPARE(int(layout.confirmVariant), confirmVariant);
        QCOMPARE(layout.focusCancel, focusCancel);
    }

    // Duration depends only on the action and error flags: 5000 ms when either is set, otherwise
    // 3000. For tone, error wins over success.
    void snackDurationAndTone_data()
    {
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<bool>("isSuccess");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("tone");
        QTest::newRow("information") << false << false << false << 3000 << int(NeoSnackTone::Info);
        QTest::newRow("success") << false << false << true << 3000 << int(NeoSnackTone::Success);
        QTest::newRow("error") << false << true << false << 5000 << int(NeoSnackTone::Error);
        QTest::newRow("error wins over success") << false << true << true << 5000 << int(NeoSnackTone::Error);
        QTest::newRow("with the undo action") << true << false << false << 5000 << int(NeoSnackTone::Info);
    }

    void snackDurationAndTone()
    {
        QFETCH(bool, hasAction);
        QFETCH(bool, isError);
        QFETCH(bool, isSuccess);
        QFETCH(int, duration);
        QFETCH(int, tone);
        QCOMPARE(neoSnackDurationMs(hasAction, isError), duration);
        QCOMPARE(int(neoSnackTone(isError, isSuccess)), tone);
    }
};

// Runs the cases under a QCoreApplication, so none of them needs a window or a GUI application
// instance; the moc include below is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestNeoTokens)
#include "tst_neo_tokens.moc"
