// Behaviour over time: the pressed look's minimum, the typewriter, the points animation and the badge.
#include "shared/widgets/neo_points.h"
#include "shared/widgets/neo_press_feedback.h"
#include "shared/widgets/neo_timing.h"
#include "shared/widgets/neo_typewriter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace tandrel;

namespace {

// Lists every prefix that ends on a grapheme boundary, starting with the empty string. For example
// "ab" gives "", "a" and "ab". The loop stops when toNextBoundary returns -1 at the end.
QStringList graphemePrefixes(const QString& text)
{
    QStringList prefixes{QString()};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        prefixes.append(text.left(end));
    return prefixes;
}

} // namespace

class TestNeoTiming : public QObject {
    Q_OBJECT

private slots:
    // The look appears on press and survives a release at 20 ms. It goes off only once about 80 ms
    // have passed since the press.
    void aQuickTapStillShowsThePressedLookFor80Ms()
    {
        NeoPressFeedback feedback;
        QElapsedTimer clock;
        clock.start();
        feedback.setDown(true);
        QVERIFY(feedback.shown());
        QTest::qWait(20);
        feedback.setDown(false);
        QVERIFY(feedback.shown());
        QTRY_VERIFY_WITH_TIMEOUT(!feedback.shown(), 500);
        QVERIFY2(clock.elapsed() >= 78, qPrintable(QString::number(clock.elapsed())));
    }

    // After 150 ms the minimum has already passed, so the release hides the look at once.
    void aLongPressShowsThePressedLookUntilRelease()
    {
        NeoPressFeedback feedback;
        feedback.setDown(true);
        QTest::qWait(150);
        QVERIFY(feedback.shown());
        feedback.setDown(false);
        QVERIFY(!feedback.shown());
    }

    // Press, release and press again within the minimum leave the look on throughout, so
    // shownChanged fires only for the first press.
    void aSecondPressKeepsTheLookOn()
    {
        NeoPressFeedback feedback;
        QSignalSpy changes(&feedback, &NeoPressFeedback::shownChanged);
        feedback.setDown(true);
        feedback.setDown(false);
        feedback.setDown(true);
        QTest::qWait(120);
        QVERIFY(feedback.shown());
        QCOMPARE(changes.count(), 1);
    }

    // Every text seen while typing must be one of the grapheme prefixes, so the ZWJ family and the
    // flag never appear half typed. Short text types at 30 ms per character.
    void typewriterTypesWholeCharactersInOrder()
    {
        const QString title = QStringLiteral("加油👨‍👩‍👧🇨🇳!");
        const QStringList prefixes = graphemePrefixes(title);
        NeoTypewriter typewriter;
        QStringList seen;
        connect(&typewriter, &NeoTypewriter::shownTextChanged, this,
                [&] { seen.append(typewriter.shownText()); });
        QElapsedTimer clock;
        clock.start();
        typewriter.setText(title);
        QCOMPARE(typewriter.delayMs(), 30);
        QTRY_COMPARE_WITH_TIMEOUT(typewriter.shownText(), title, 1000);
        // Five characters at 30 ms each: complete after about 150 ms, never in less.
        QVERIFY2(clock.elapsed() >= 145, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(seen.size() >= 2);
        for (const QString& shown : std::as_const(seen))
            QVERIFY2(prefixes.contains(shown), qPrintable(shown));
    }

    // Seventy characters drop the delay to 10 ms each, so typing takes 70 × 10 = 700 ms, checked
    // with a 10 ms margin.
    void aLongTitleIsCompleteWithin700Ms()
    {
        NeoTypewriter typewriter;
        const QString title(70, QChar(u'字'));
        QElapsedTimer clock;
        clock.start();
        typewriter.setText(title);
        QCOMPARE(typewriter.delayMs(), 10);
        QTRY_COMPARE_WITH_TIMEOUT(typewriter.shownText(), title, 2000);
        QVERIFY2(clock.elapsed() >= 690, qPrintable(QString::number(clock.elapsed())));
    }

    // Reduced motion shows the whole title when set before setText, and also finishes a title that
    // is still being typed.
    void reducedMotionShowsTheTitleAtOnce()
    {
        NeoTypewriter typewriter;
        typewriter.setReduced(true);
        typewriter.setText(QStringLiteral("马上开始"));
        QCOMPARE(typewriter.shownText(), QStringLiteral("马上开始"));

        NeoTypewriter typing;
        typing.setText(QStringLiteral("马上开始"));
        QVERIFY(typing.shownText().isEmpty());
        typing.setReduced(true);
        QCOMPARE(typing.shownText(), QStringLiteral("马上开始"));
    }

    // Balances are in hundredths. The gain rounds half up, and any gain shows at least 1: 150
    // gives 2, 149 gives 1, 1 gives 1 and 25050 gives 251. No change or a loss gives 0.
    void earnedPointsAreWholeAndAtLeastOne_data()
    {
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("earned");
        QTest::newRow("30 hundredths show +1") << qint64(5000) << qint64(5030) << 1;
        QTest::newRow("250 hundredths show +3") << qint64(5000) << qint64(5250) << 3;
        QTest::newRow("one hundredth") << qint64(5000) << qint64(5001) << 1;
        QTest::newRow("a half rounds up") << qint64(5000) << qint64(5150) << 2;
        QTest::newRow("just under a half") << qint64(5000) << qint64(5149) << 1;
        QTest::newRow("no change") << qint64(5000) << qint64(5000) << 0;
        QTest::newRow("spent") << qint64(5000) << qint64(4900) << 0;
        QTest::newRow("large") << qint64(0) << qint64(25050) << 251;
    }

    void earnedPointsAreWholeAndAtLeastOne()
    {
        QFETCH(qint64, previous);
        QFETCH(qint64, current);
        QFETCH(int, earned);
        QCOMPARE(earnedDisplayPoints(previous, current), earned);
    }

    // At progress 0 the frame already shows 1 point at scale 0.4, fully opaque and not lifted.
    void pointsFramesFollowTheThreeCurves()
    {
        const NeoPointsFrame start = neoPointsFrame(12, 0.0);
        QCOMPARE(start.shown, 1);
        QCOMPARE(start.scale, 0.4);
        QCOMPARE(start.opacity, 1.0);
        QCOMPARE(start.lift, 0.0);
        // The pop overshoots above full size before settling at the end of its 30 %.
        double largest = 0;
        for (int step = 1; step < 30; ++step)
            largest = std::max(largest, neoPointsFrame(12, step / 100.0).scale);
        QVERIFY(largest > 1.0);
        QCOMPARE(neoPointsFrame(12, 0.3).scale, 1.0);
        // The count is complete at 40 % and never goes down.
        int previous = 0;
        for (int step = 0; step <= 40; ++step) {
            const int shown = neoPointsFrame(12, step / 100.0).shown;
            QVERIFY(shown >= previous);
            previous = shown;
        }
        QCOMPARE(previous, 12);
        // It stays put until 70 %, then rises 48 px while fading out.
        QCOMPARE(neoPointsFrame(12, 0.7).lift, 0.0);
        QCOMPARE(neoPointsFrame(12, 0.7).opacity, 1.0);
        const NeoPointsFrame end = neoPointsFrame(12, 1.0);
        QCOMPARE(end.lift, 48.0);
        QCOMPARE(end.opacity, 0.0);
        QCOMPARE(end.shown, 12);
    }

    // Without reduced motion the animation runs about 900 ms and emits finished exactly once. It
    // ends at the full count and zero opacity.
    void pointAnimationRunsOnceFor900Ms()
    {
        NeoPointAnimation animation(3);
        QSignalSpy finished(&animation, &NeoPointAnimation::finished);
        QElapsedTimer clock;
        clock.start();
        animation.start(false);
        QVERIFY(finished.wait(2000));
        QVERIFY2(clock.elapsed() >= 880, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(animation.shown(), 3);
        QCOMPARE(animation.opacity(), 0.0);
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
    }

    // Reduced motion shows the full count at scale 1 right away and is still opaque at 600 ms. It
    // then fades to zero opacity by about 850 ms without rising.
    void reducedPointAnimationHoldsThenFades()
    {
        NeoPointAnimation animation(5);
        QSignalSpy finished(&animation, &NeoPointAnimation::finished);
        QElapsedTimer clock;
        clock.start();
        animation.start(true);
        QCOMPARE(animation.shown(), 5);
        QCOMPARE(animation.scale(), 1.0);
        QTest::qWait(600);
        QCOMPARE(animation.opacity(), 1.0);
        QVERIFY(finished.wait(1000));
        QVERIFY2(clock.elapsed() >= 830, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(animation.opacity(), 0.0);
        QCOMPARE(animation.lift(), 0.0);
    }

    // A balance set between classBegin and componentComplete does not bump. available is the
    // balance in whole hundreds, rounded down (1299 gives 12). Only a gain bumps, and reduced
    // motion suppresses even that.
    void badgeShowsWholePointsAndBumpsOnlyOnGains()
    {
        PointsBadgeState badge;
        QSignalSpy bumps(&badge, &PointsBadgeState::bump);
        badge.classBegin();
        badge.setBalance(1299);
        badge.componentComplete();
        QCOMPARE(badge.available(), 12);
        QCOMPARE(bumps.count(), 0);

        badge.setBalance(1449);
        QCOMPARE(badge.available(), 14);
        QCOMPARE(bumps.count(), 1);

        badge.setBalance(1049);
        QCOMPARE(badge.available(), 10);
        QCOMPARE(bumps.count(), 1);

        badge.setReduced(true);
        badge.setBalance(5000);
        QCOMPARE(badge.available(), 50);
        QCOMPARE(bumps.count(), 1);
    }

    // Rounding goes down, not toward zero: -1 and -100 both give -1, and 99 gives 0. setTappable
    // adds the suffix to the accessible label.
    void badgeRoundsDownAndLabelsItself()
    {
        PointsBadgeState badge;
        badge.setBalance(-1);
        QCOMPARE(badge.available(), -1);
        badge.setBalance(-100);
        QCOMPARE(badge.available(), -1);
        badge.setBalance(99);
        QCOMPARE(badge.available(), 0);
        QCOMPARE(badge.accessibleLabel(), QStringLiteral("可用积分 0"));
        badge.setTappable(true);
        QCOMPARE(badge.accessibleLabel(), QStringLiteral("可用积分 0，查看奖励"));
    }

    // The scale grows without falling to 1.18 at 35 % of the bump. It then dips below 1 somewhere
    // before the end and is back at 1 at 100 %.
    void bumpRisesTo118ThenSettlesWithAnOvershoot()
    {
        QCOMPARE(neoBadgeBumpScale(0.0), 1.0);
        QCOMPARE(neoBadgeBumpScale(0.35), 1.18);
        QCOMPARE(neoBadgeBumpScale(1.0), 1.0);
        double previous = 1.0;
        for (int step = 1; step <= 35; ++step) {
            const double scale = neoBadgeBumpScale(step / 100.0);
            QVERIFY(scale >= previous);
            previous = scale;
        }
        double smallest = 2.0;
        for (int step = 36; step < 100; ++step)
            smallest = std::min(smallest, neoBadgeBumpScale(step / 100.0));
        QVERIFY(smallest < 1.0);
    }
};

// Creates no GUI application object; the tests here use no window.
QTEST_GUILESS_MAIN(TestNeoTiming)
#include "tst_neo_timing.moc"
