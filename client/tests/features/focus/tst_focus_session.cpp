/*
 * Tests the focus stopwatch, a FocusSessionNotifier that keeps the live elapsed times in container
 * state and writes only settled figures to a preference store. Rig builds a state container with a
 * store in a temporary folder, a clock that returns whatever instant the test has moved `now` to,
 * and a notifier built with a chosen tick interval. A listener stands in for the focus screen and
 * counts change notifications. Each test drives the notifier through start, pause, nextStep,
 * restoreFor and complete, then compares the visible state and the stored keys.
 */
#include "core/core_providers.h"
#include "core/state/container.h"
#include "core/storage.h"
#include "features/focus/application/focus_session_model.h"
#include "features/focus/application/focus_session_notifier.h"

#include <QSignalSpy>

#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace tandrel {

// Declared inside tandrel so QTest's comparison reports find it by argument-dependent lookup, and
// a failing QCOMPARE prints the running flag and both elapsed counts instead of raw bytes.
char* toString(const FocusSessionState& state)
{
    return QTest::toString(QStringLiteral("%1 step %2 us total %3 us")
                               .arg(state.running ? "running" : "paused")
                               .arg(state.stepElapsed.count())
                               .arg(state.totalElapsed.count()));
}

} // namespace tandrel

namespace {

namespace keys = focus_session_keys;

// Every key the session writes; the complete test checks that none of them survives, in memory or
// on disk.
const QStringList kAllKeys {keys::todoId, keys::accumMs, keys::totalMs, keys::startedMs};
// A fixed starting instant makes every stored start instant predictable, and the restore rows
// measure their offsets from it.
const QDateTime kMorning {QDate(2026, 3, 9), QTime(9, 0)};

// A container with a private store, a clock the test moves and the focus screen watching the stopwatch.
class Rig {
    // Declared before store so the folder exists before the store opens in it, and is destroyed
    // only after the store.
    QTemporaryDir m_folder;

public:
    // The clock override captures this, so advance() moves the time the notifier reads. The
    // default tick is the production interval; tests that wait for ticks pass 10 ms so a tick
    // lands quickly.
    explicit Rig(milliseconds tick = FocusSessionNotifier::tickInterval)
        : store(PreferenceStore::open(m_folder.path())),
          container({sharedPreferencesProvider.overrideWithValue(store),
              clockProvider.overrideWithValue([this] { return now; }),
              state::Override {&focusSessionProvider, [tick](state::Container& c) -> std::unique_ptr<state::ElementBase> {
                                   return std::make_unique<state::NotifierElement<FocusSessionNotifier>>(c,
                                       focusSessionProvider, [tick] { return std::make_shared<FocusSessionNotifier>(tick); });
                               }}})
    {
        // Watching from construction mounts the session the way an open focus screen does; the
        // closing test releases this subscription to unmount it.
        watchScreen();
    }

    void watchScreen()
    {
        // Counts every change notification; tests take a snapshot of the count to prove that an
        // action notified nothing.
        screen = container.listen(focusSessionProvider, [this](const FocusSessionState&, const FocusSessionState&) {
            ++changes;
        });
    }

    std::shared_ptr<FocusSessionNotifier> session() { return container.notifier(focusSessionProvider); }
    FocusSessionState state() { return container.read(focusSessionProvider); }
    // A negative step sets the clock back, as the clock test needs.
    void advance(milliseconds by) { now = now.addMSecs(by.count()); }
    std::optional<qint64> stored(const QString& key) const { return store->getInt(key); }
    // Writes the figures a previous run would have left; leaving startedMs empty means the session
    // was paused when it was left.
    void store4(qint64 todoId, qint64 accumMs, qint64 totalMs, std::optional<qint64> startedMs)
    {
        store->setInt(keys::todoId, todoId);
        store->setInt(keys::accumMs, accumMs);
        store->setInt(keys::totalMs, totalMs);
        if (startedMs)
            store->setInt(keys::startedMs, *startedMs);
    }

    // The order matters: store is initialised before container, whose constructor takes it, and
    // now exists before the clock lambda can read it.
    std::shared_ptr<PreferenceStore> store;
    QDateTime now = kMorning;
    state::Container container;
    state::Subscription screen;
    int changes = 0;
};

// Expected states in the state's field order: running flag, step elapsed, total elapsed.
FocusSessionState running(milliseconds step, milliseconds total)
{
    return {true, step, total};
}

FocusSessionState paused(milliseconds step, milliseconds total)
{
    return {false, step, total};
}

} // namespace

class TestFocusSession : public QObject {
    Q_OBJECT

private slots:
    // Pausing adds the running period, here 3000 ms, to both stored figures and removes the start
    // instant, so a paused session on disk never keeps running.
    void pausingFoldsTheRunningPeriodIntoTheStoredFigures()
    {
        Rig rig;
        rig.session()->start(5);
        QCOMPARE(rig.state(), running(0ms, 0ms));
        QVERIFY(rig.session()->ticking());
        rig.advance(3s);
        rig.session()->pause();

        QCOMPARE(rig.state(), paused(3s, 3s));
        QVERIFY(!rig.session()->ticking());
        QCOMPARE(rig.stored(keys::todoId), 5);
        QCOMPARE(rig.stored(keys::accumMs), 3000);
        QCOMPARE(rig.stored(keys::totalMs), 3000);
        QVERIFY(!rig.store->contains(keys::startedMs));
    }

    // While running, accumMs and totalMs keep their values from the last pause and only startedMs
    // changes; the live elapsed time comes from now minus that instant.
    void whileRunningOnlyTheStartInstantIsStored()
    {
        Rig rig;
        rig.session()->start(5);
        rig.advance(3s);
        rig.session()->pause();
        rig.advance(1min); // paused time counts for nothing
        const QDateTime resumedAt = rig.now;
        rig.session()->start();
        QCOMPARE(rig.state(), running(3s, 3s));
        rig.advance(2s);

        QCOMPARE(rig.stored(keys::startedMs), resumedAt.toMSecsSinceEpoch());
        QCOMPARE(rig.stored(keys::accumMs), 3000);
        QCOMPARE(rig.stored(keys::totalMs), 3000);
    }

    // Starting an already running session with a different task neither notifies nor restarts the
    // period; the new id waits in memory until the next pause writes it.
    void startWhileRunningOnlyRecordsTheTask()
    {
        Rig rig;
        rig.session()->start(5);
        rig.advance(2s);
        const int changes = rig.changes;
        rig.session()->start(6);
        QCOMPARE(rig.changes, changes);
        QCOMPARE(rig.stored(keys::todoId), 5); // not written until the next pause
        rig.session()->pause();
        QCOMPARE(rig.stored(keys::todoId), 6);
        QCOMPARE(rig.state(), paused(2s, 2s)); // the running period was not restarted
    }

    // Restoring credits the time since a stored start instant only when it lies between 0 and
    // 600000 ms in the past. For example, the 9:59 row stores now minus 599000, so the restored
    // step is 4000 + 599000 = 603000 ms. A future instant or the minimum qint64 earns no credit.
    void restoreCreditsAShortAbsence_data()
    {
        QTest::addColumn<std::optional<qint64>>("startedMs");
        QTest::addColumn<qint64>("creditMs");
        const qint64 nowMs = kMorning.toMSecsSinceEpoch();
        QTest::newRow("paused when left") << std::optional<qint64>() << qint64(0);
        QTest::newRow("9:59 ago") << std::optional<qint64>(nowMs - 599'000) << qint64(599'000);
        QTest::newRow("exactly 10 minutes ago") << std::optional<qint64>(nowMs - 600'000) << qint64(600'000);
        QTest::newRow("10:01 ago") << std::optional<qint64>(nowMs - 601'000) << qint64(0);
        QTest::newRow("in the future") << std::optional<qint64>(nowMs + 60'000) << qint64(0);
        QTest::newRow("a garbled instant") << std::optional<qint64>(std::numeric_limits<qint64>::min()) << qint64(0);
    }

    // The session is started with no task before the restore, which shows that restoreFor replaces
    // a running state and leaves it paused.
    void restoreCreditsAShortAbsence()
    {
        QFETCH(std::optional<qint64>, startedMs);
        QFETCH(qint64, creditMs);
        Rig rig;
        rig.store4(5, 4000, 9000, startedMs);
        rig.session()->start(); // running, but for no task yet: nothing is written

        // For the 10:01 row, 601000 ms exceeds the window, so the state shows only the stored 4000
        // and 9000 ms.
        rig.session()->restoreFor(5);
        QCOMPARE(rig.state(), paused(milliseconds(4000 + creditMs), milliseconds(9000 + creditMs)));
        QVERIFY(!rig.session()->ticking());

        // The credit is counted once: the next start stores it as accumulated, with a new start instant.
        rig.session()->start(5);
        // The credit has been folded into accumMs, so the new start instant is now rather than the
        // old one; with the 9:59 row, pausing a second later stores 4000 + 599000 + 1000 = 604000.
        QCOMPARE(rig.stored(keys::startedMs), rig.now.toMSecsSinceEpoch());
        rig.advance(1s);
        rig.session()->pause();
        QCOMPARE(rig.stored(keys::accumMs), 4000 + creditMs + 1000);
        QCOMPARE(rig.stored(keys::totalMs), 9000 + creditMs + 1000);
    }

    // Figures stored for task 5 are neither shown nor deleted when task 6 is restored; they stay
    // until the session next writes.
    void restoringAnotherTaskStartsFromZeroAndKeepsTheOldFigures()
    {
        Rig rig;
        const qint64 startedMs = rig.now.toMSecsSinceEpoch() - 2000;
        rig.store4(5, 4000, 9000, startedMs);
        rig.session()->restoreFor(6);

        QCOMPARE(rig.state(), FocusSessionState {});
        QCOMPARE(rig.stored(keys::todoId), 5);
        QCOMPARE(rig.stored(keys::accumMs), 4000);
        QCOMPARE(rig.stored(keys::totalMs), 9000);
        QCOMPARE(rig.stored(keys::startedMs), startedMs);

        // Starting the new task writes zeros and the current instant over all four keys.
        rig.session()->start(6); // the next write replaces them
        QCOMPARE(rig.stored(keys::todoId), 6);
        QCOMPARE(rig.stored(keys::accumMs), 0);
        QCOMPARE(rig.stored(keys::totalMs), 0);
        QCOMPARE(rig.stored(keys::startedMs), rig.now.toMSecsSinceEpoch());
    }

    void nextStepRestartsTheStepAndKeepsTheTotal_data()
    {
        QTest::addColumn<bool>("pausedBefore");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }

    // nextStep zeroes the step, keeps the total and starts running whether it was running or
    // paused; the 10 paused seconds in the paused row add nothing, so the total stays at 3 s.
    void nextStepRestartsTheStepAndKeepsTheTotal()
    {
        QFETCH(bool, pausedBefore);
        Rig rig;
        rig.session()->start(5);
        rig.advance(3s);
        if (pausedBefore) {
            rig.session()->pause();
            rig.advance(10s);
        }
        rig.session()->nextStep();

        // With accumMs at zero and totalMs at 3000, pausing 2 s later gives a step of 2 s and a
        // total of 3 + 2 = 5 s.
        QCOMPARE(rig.state(), running(0ms, 3s));
        QVERIFY(rig.session()->ticking());
        QCOMPARE(rig.stored(keys::accumMs), 0);
        QCOMPARE(rig.stored(keys::totalMs), 3000);
        QCOMPARE(rig.stored(keys::startedMs), rig.now.toMSecsSinceEpoch());
        rig.advance(2s);
        rig.session()->pause();
        QCOMPARE(rig.state(), paused(2s, 5s));
    }

    // A second pause is a no-op: the planted 42 proves the store was not written again, and the
    // change count proves nothing was notified.
    void pausingTwiceWritesTheStoreOnce()
    {
        Rig rig;
        rig.session()->start(5);
        rig.advance(3s);
        rig.session()->pause();
        const int changes = rig.changes;
        rig.store->setInt(keys::accumMs, 42); // a second write would replace this
        rig.advance(5s);
        rig.session()->pause();

        QCOMPARE(rig.stored(keys::accumMs), 42);
        QCOMPARE(rig.changes, changes);
        QCOMPARE(rig.state(), paused(3s, 3s));
    }

    // Elapsed time comes from the clock, not from counting ticks: after a five-second jump the
    // very next 10 ms tick already shows 5 s.
    void aLateTickShowsTheClocksTime()
    {
        Rig rig(10ms);
        rig.session()->start(5);
        rig.advance(5s); // the event loop was starved for five seconds
        QTRY_COMPARE(rig.state(), running(5s, 5s));
        rig.advance(1500ms);
        QTRY_COMPARE(rig.state(), running(6500ms, 6500ms));

        rig.session()->pause();
        const int changes = rig.changes;
        rig.advance(1s);
        // 50 ms spans five tick intervals, so a ticker left running would have notified at least
        // once.
        QTest::qWait(50);
        QCOMPARE(rig.changes, changes); // no tick while paused
    }

    // Setting the clock back 30 s while running clamps the period at zero rather than subtracting
    // it from the figures.
    void aClockSetBackShowsNoNegativeTime()
    {
        Rig rig;
        rig.session()->start(5);
        rig.advance(-30s);
        rig.session()->pause();
        QCOMPARE(rig.state(), paused(0ms, 0ms));
        QCOMPARE(rig.stored(keys::accumMs), 0);
    }

    // The unrelated token key shows that complete removes only the session's own keys.
    void completeZeroesAndRemovesTheStoredFigures()
    {
        Rig rig;
        rig.store->setString(QStringLiteral("token"), QStringLiteral("abc"));
        rig.session()->start(5);
        rig.advance(3s);
        rig.session()->pause();
        rig.session()->start();
        rig.advance(1s);
        rig.session()->complete();

        QCOMPARE(rig.state(), FocusSessionState {});
        QVERIFY(!rig.session()->ticking());
        for (const QString& key : kAllKeys)
            QVERIFY2(!rig.store->contains(key), qPrintable(key));
        QCOMPARE(rig.store->getString(QStringLiteral("token")), QStringLiteral("abc"));

        // A reopened store agrees: the removal reached the file.
        const auto reopened = PreferenceStore::open(QFileInfo(rig.store->filePath()).path());
        for (const QString& key : kAllKeys)
            QVERIFY2(!reopened->contains(key), qPrintable(key));
    }

    // Unmounting stops the ticker but writes nothing new: the stored start instant stays 2 s back,
    // so the next screen can still credit that time.
    void closingTheScreenStopsTheTickerAndKeepsTheFigures()
    {
        Rig rig(10ms);
        const auto session = rig.session();
        session->start(5);
        rig.advance(2s);
        rig.screen.release();

        QTRY_VERIFY(!session->ticking());
        QVERIFY(!session->mounted());
        QCOMPARE(rig.stored(keys::todoId), 5);
        QCOMPARE(rig.stored(keys::startedMs), rig.now.addSecs(-2).toMSecsSinceEpoch());

        // The next screen starts from a fresh stopwatch and picks the figures up again.
        rig.watchScreen();
        QCOMPARE(rig.state(), FocusSessionState {});
        rig.session()->restoreFor(5);
        QCOMPARE(rig.state(), paused(2s, 2s));
    }

    // The model formats elapsed times as minutes and seconds: 65000 ms shows as 01:05 and 125000
    // ms as 02:05; resume(5) restores those figures and starts running.
    void theScreenModelShowsAndDrivesTheStopwatch()
    {
        Rig rig;
        rig.screen.release(); // the model is the screen's only watch
        rig.store4(5, 65'000, 125'000, std::nullopt);
        auto model = std::make_unique<FocusSessionModel>(rig.container);
        QSignalSpy changed(model.get(), &FocusSessionModel::changed);

        model->resume(5);
        QVERIFY(model->running());
        QCOMPARE(model->stepText(), QStringLiteral("01:05"));
        QCOMPARE(model->totalText(), QStringLiteral("02:05"));
        QVERIFY(!changed.isEmpty());

        rig.advance(3s);
        // Three seconds of running added to 65000 gives the 68000 stored at the pause.
        model->togglePause();
        QVERIFY(!model->running());
        QCOMPARE(model->stepText(), QStringLiteral("01:08"));
        QCOMPARE(model->totalText(), QStringLiteral("02:08"));
        QCOMPARE(rig.stored(keys::accumMs), 68'000);
        model->togglePause();
        QVERIFY(model->running());

        const auto session = rig.session();
        // Destroying the model drops the screen's only subscription, so the notifier unmounts and
        // its ticker stops.
        model.reset();
        QTRY_VERIFY(!session->mounted());
        QVERIFY(!session->ticking());
    }
};

QTEST_GUILESS_MAIN(TestFocusSession)
#include "tst_focus_session.moc"
