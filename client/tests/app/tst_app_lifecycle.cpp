/*
 * Tests AppLifecycle with a clock the test moves and callbacks that count their calls. A resume
 * refreshes data only when at least a whole minute has passed since the previous resume, or since
 * construction for the first one. Every resume resets that count, whether it refreshed or not.
 * Hidden, paused and detached flush pending edits; no state change refreshes without a resume.
 */
#include "app/app_lifecycle.h"

#include <QTest>

using namespace tandrel;

class TestAppLifecycle : public QObject {
    Q_OBJECT

private slots:
    void resumeRefreshesOnlyAMinuteAfterThePreviousResume_data()
    {
        QTest::addColumn<QList<int>>("secondsBetweenResumes");
        QTest::addColumn<QList<bool>>("refreshed");
        QTest::newRow("59 s after start") << QList<int>{59} << QList<bool>{false};
        QTest::newRow("60 s after start") << QList<int>{60} << QList<bool>{true};
        // The two resumes add up to 80 s, but the second counts only from the first, so neither
        // refreshes.
        QTest::newRow("every resume is recorded") << QList<int>{40, 40} << QList<bool>{false, false};
        QTest::newRow("short absence after an hour of use") << QList<int>{3600, 5} << QList<bool>{true, false};
        // Negative means 59 900 ms; the row expects no refresh, so partial seconds are not rounded
        // up.
        QTest::newRow("59.9 s counts as 59") << QList<int>{-59900} << QList<bool>{false};
    }

    void resumeRefreshesOnlyAMinuteAfterThePreviousResume()
    {
        QFETCH(QList<int>, secondsBetweenResumes);
        QFETCH(QList<bool>, refreshed);
        // The clock lambda captures `now` by reference, so moving `now` moves the lifecycle's
        // time.
        QDateTime now(QDate(2026, 12, 15), QTime(9, 0));
        int refreshes = 0;
        AppLifecycle lifecycle([&] { return now; }, {.flushPendingEdits = {}, .refreshData = [&] { ++refreshes; }});
        for (qsizetype i = 0; i < secondsBetweenResumes.size(); ++i) {
            const int step = secondsBetweenResumes[i];
            // Negative rows give milliseconds, to check that partial seconds do not count.
            now = step < 0 ? now.addMSecs(-step) : now.addSecs(step);
            const int before = refreshes;
            lifecycle.didChangeAppLifecycleState(AppLifecycleState::Resumed);
            // A refreshing resume refreshes exactly once; any other resume adds nothing.
            QCOMPARE(refreshes - before == 1, refreshed[i]);
        }
    }

    void leavingTheWindowFlushesPendingEdits_data()
    {
        QTest::addColumn<AppLifecycleState>("state");
        QTest::addColumn<bool>("flushed");
        QTest::newRow("hidden") << AppLifecycleState::Hidden << true;
        QTest::newRow("paused") << AppLifecycleState::Paused << true;
        QTest::newRow("detached") << AppLifecycleState::Detached << true;
        QTest::newRow("inactive") << AppLifecycleState::Inactive << false;
        QTest::newRow("resumed") << AppLifecycleState::Resumed << false;
    }

    void leavingTheWindowFlushesPendingEdits()
    {
        QFETCH(AppLifecycleState, state);
        QFETCH(bool, flushed);
        int flushes = 0;
        int refreshes = 0;
        const QDateTime start(QDate(2026, 12, 15), QTime(9, 0));
        AppLifecycle lifecycle([&] { return start; },
                               {.flushPendingEdits = [&] { ++flushes; }, .refreshData = [&] { ++refreshes; }});
        lifecycle.didChangeAppLifecycleState(state);
        QCOMPARE(flushes, flushed ? 1 : 0);
        // Even Resumed at the start time does not refresh, since no time has passed.
        QCOMPARE(refreshes, 0);
    }
};

QTEST_GUILESS_MAIN(TestAppLifecycle)
#include "tst_app_lifecycle.moc"
