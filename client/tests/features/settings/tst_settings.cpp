/*
 * Checks the settings notifier and its repository against the harness's preferences store and fake
 * service. Loading maps stored keys onto the settings record, turning an out-of-range tip mode
 * into mode 0 while a stored draw cost stays unclamped. Each setter replaces the whole state,
 * notifies listeners once and writes every field back. The lottery-point setter clamps to 1..999
 * and pushes the value with a PATCH; the sync pulls drawCost with a GET, clamps it the same way
 * and saves only on a change. The last test covers copyWith's rule for the optional reduce-motion
 * field and how equality and hashing see it.
 */
#include "features/settings/application/settings_notifier.h"
#include "features/settings/application/settings_repository.h"

#include "logic_harness.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void freshStoreGivesTheDefaults()
    {
        LogicHarness h;
        const AppSettings settings = h.read(settingsProvider);
        // A fresh store yields exactly a default-built record.
        QCOMPARE(settings, AppSettings());
        QVERIFY(settings.vibrationEnabled && settings.confettiEnabled && settings.autoReadTask && settings.soundEnabled);
        QCOMPARE(settings.lotteryPoints, 50);
        QCOMPARE(settings.tipDisplayMode, TipDisplayMode::banner);
        // Reduce motion stays unset unless a value is stored for it.
        QVERIFY(!settings.reduceMotion.has_value());
    }

    void loadReadsWhatIsStored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("full-screen tips") << u"tip_display_mode"_s << QVariant(1) << u"tip"_s << QVariant(1);
        // Tip modes 7 and -1 both fall back to mode 0.
        QTest::newRow("tip mode out of range") << u"tip_display_mode"_s << QVariant(7) << u"tip"_s << QVariant(0);
        QTest::newRow("negative tip mode") << u"tip_display_mode"_s << QVariant(-1) << u"tip"_s << QVariant(0);
        QTest::newRow("draw cost is not clamped on load") << u"lottery_points"_s << QVariant(5000) << u"lottery"_s
                                                          << QVariant(5000);
        QTest::newRow("sound off") << u"sound_enabled"_s << QVariant(false) << u"sound"_s << QVariant(false);
        // Reduce motion is optional: stored false loads as 0, true as 1, and unset shows as -1 in
        // the table built below.
        QTest::newRow("reduce motion forced off") << u"reduce_motion"_s << QVariant(false) << u"reduce"_s
                                                  << QVariant(0);
        QTest::newRow("reduce motion forced on") << u"reduce_motion"_s << QVariant(true) << u"reduce"_s
                                                 << QVariant(1);
    }

    void loadReadsWhatIsStored()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        LogicHarness h;
        // Bools and ints go through their own setter so the stored type matches what load reads.
        if (stored.typeId() == QMetaType::Bool)
            h.preferences->setBool(key, stored.toBool());
        else
            h.preferences->setInt(key, stored.toInt());
        const AppSettings settings = h.read(settingsProvider);
        // Flattens the fields into variants keyed by row name so one comparison covers ints, bools
        // and the optional.
        const QHash<QString, QVariant> fields{
            {u"tip"_s, int(settings.tipDisplayMode)},
            {u"lottery"_s, settings.lotteryPoints},
            {u"sound"_s, settings.soundEnabled},
            {u"reduce"_s, settings.reduceMotion ? int(*settings.reduceMotion) : -1},
        };
        // toLongLong turns bools into 0 or 1, so they compare alongside ints.
        QCOMPARE(fields.value(field).toLongLong(), expected.toLongLong());
    }

    void settersReplaceTheStateAndSaveEverything()
    {
        LogicHarness h;
        auto settings = h.notifier(settingsProvider);
        QList<AppSettings> seen;
        auto subscription = h.container->listen(settingsProvider,
            [&](const AppSettings&, const AppSettings& next) { seen.append(next); });
        QVERIFY(settings->setSoundEnabled(false));
        QVERIFY(settings->setTipDisplayMode(TipDisplayMode::startupFullscreen));
        QVERIFY(settings->setReduceMotion(true));
        // One notification per setter call, three in all.
        QCOMPARE(seen.size(), 3);
        QCOMPARE(h.preferences->getBool(u"sound_enabled"_s), false);
        QCOMPARE(h.preferences->getInt(u"tip_display_mode"_s), 1);
        QCOMPARE(h.preferences->getBool(u"reduce_motion"_s), true);
        // Fields never set are saved too, with their defaults.
        QCOMPARE(h.preferences->getBool(u"vibration_enabled"_s), true);
        QCOMPARE(h.preferences->getInt(u"lottery_points"_s), 50);

        QVERIFY(settings->setReduceMotion(std::nullopt));
        // Clearing reduce motion removes its key rather than storing false.
        QVERIFY(!h.preferences->contains(u"reduce_motion"_s));
        // A fresh load sees the same record.
        QCOMPARE(SettingsRepository(h.preferences).load(), h.read(settingsProvider));
        QVERIFY(!h.read(settingsProvider).reduceMotion);
    }

    void lotteryPointsAreClampedAndMirrored_data()
    {
        QTest::addColumn<qint64>("given");
        QTest::addColumn<qint64>("stored");
        // Values below 1 become 1, values above 999 become 999, and values inside pass unchanged.
        QTest::newRow("zero") << qint64(0) << qint64(1);
        QTest::newRow("negative") << qint64(-20) << qint64(1);
        QTest::newRow("inside") << qint64(120) << qint64(120);
        QTest::newRow("too many") << qint64(5000) << qint64(999);
    }

    void lotteryPointsAreClampedAndMirrored()
    {
        QFETCH(qint64, given);
        QFETCH(qint64, stored);
        LogicHarness h;
        // The fake answers with the clamped value, so the state read back is what the notifier
        // sent.
        h.service.on(u"PATCH /api/v2/me"_s, FakeReply::json(200, QJsonObject{{u"drawCost"_s, stored}}));
        QVERIFY(run(h.notifier(settingsProvider)->setLotteryPoints(given)));
        QCOMPARE(h.read(settingsProvider).lotteryPoints, stored);
        QCOMPARE(h.preferences->getInt(u"lottery_points"_s), stored);
        QCOMPARE(h.service.countOf(u"PATCH /api/v2/me"_s), 1);
        // The request body carries the clamped value, not the given one.
        QCOMPARE(h.service.requests().last().json().toObject().value(u"drawCost"_s).toInteger(), stored);
    }

    void aFailedPushKeepsTheLocalValue()
    {
        LogicHarness h;
        // A dropped push still leaves the new value in state and in preferences.
        h.service.on(u"PATCH /api/v2/me"_s, FakeReply::dropped());
        QVERIFY(run(h.notifier(settingsProvider)->setLotteryPoints(80)));
        QCOMPARE(h.read(settingsProvider).lotteryPoints, 80);
        QCOMPARE(h.preferences->getInt(u"lottery_points"_s), 80);
    }

    void drawCostIsPulledFromTheService_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("saved");
        QTest::newRow("adopted") << FakeReply::json(200, QJsonObject{{u"drawCost"_s, 70}}) << qint64(70) << true;
        QTest::newRow("zero becomes one") << FakeReply::json(200, QJsonObject{{u"drawCost"_s, 0}}) << qint64(1)
                                          << true;
        QTest::newRow("too high becomes 999") << FakeReply::json(200, QJsonObject{{u"drawCost"_s, 1200}})
                                              << qint64(999) << true;
        // A pulled value equal to the default 50 changes nothing, so no save happens.
        QTest::newRow("equal causes no save") << FakeReply::json(200, QJsonObject{{u"drawCost"_s, 50}})
                                              << qint64(50) << false;
        QTest::newRow("no draw cost in the answer") << FakeReply::json(200, QJsonObject{}) << qint64(50) << false;
        QTest::newRow("service unreachable") << FakeReply::dropped() << qint64(50) << false;
    }

    void drawCostIsPulledFromTheService()
    {
        QFETCH(FakeReply, reply);
        QFETCH(qint64, expected);
        QFETCH(bool, saved);
        LogicHarness h;
        h.service.on(u"GET /api/v2/me"_s, reply);
        run(h.notifier(settingsProvider)->syncDrawCostFromServer());
        QCOMPARE(h.read(settingsProvider).lotteryPoints, expected);
        // The fresh store has no keys until the record is saved once.
        QCOMPARE(h.preferences->contains(u"lottery_points"_s), saved);
        // Pulling the draw cost never pushes it back.
        QCOMPARE(h.service.countOf(u"PATCH /api/v2/me"_s), 0);
    }

    void copyWithAndEquality()
    {
        const AppSettings base;
        const AppSettings forced = base.copyWith({.reduceMotion = true});
        QCOMPARE(forced.reduceMotion, true);
        QCOMPARE(forced.copyWith({.soundEnabled = false}).reduceMotion, true); // kept when not given
        // clearReduceMotion empties the optional even when a value is given beside it.
        QVERIFY(!forced.copyWith({.reduceMotion = false, .clearReduceMotion = true}).reduceMotion);
        QVERIFY(forced != base);
        // A forced false hashes differently from an unset value.
        QVERIFY(qHash(base.copyWith({.reduceMotion = false})) != qHash(base));
        QCOMPARE(qHash(forced), qHash(base.copyWith({.reduceMotion = true})));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
