/*
 * Drives SoundService against fake audio players, a fake vibration motor and a clock the test
 * moves by hand, and checks what reached them as ordered text lines. Rig wires the fakes together:
 * FakeAudio hands out numbered FakePlayers that append to a shared Journal, and FakeTime records
 * each sleep the service asks for and parks the sleeping coroutine until advance() passes its
 * deadline. Parked coroutines resume inside advance() or releaseLoads(), so a test can start
 * service calls without awaiting them, move time, and read the journal at once. Rig::initialise()
 * runs init() and then empties the journal, so most tests see only what follows setup.
 */
#include "core/core_providers.h"
#include "core/services/sound_service.h"
#include "core/state/container.h"
#include "features/settings/application/settings_notifier.h"

#include "support/log_capture.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <coroutine>

using namespace tandrel;
using namespace Qt::StringLiterals;
using namespace std::chrono;
using namespace std::chrono_literals;

using TimePoint = SoundService::TimePoint;

namespace {

// Coroutines parked until the test lets them go; they resume inside release(), so what they do next has
// happened when it returns.
class Parking {
public:
    // The awaiter always suspends and only records the handle, so a coroutine waiting here never
    // finishes on its own; it runs on only when release() is called.
    auto wait()
    {
        struct Awaiter {
            Parking& parking;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { parking.m_parked.append(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter {*this};
    }

    void release()
    {
        // The list is swapped for an empty one before resuming, so a coroutine that parks again
        // while being resumed joins the fresh list and is not resumed a second time in this pass.
        for (std::coroutine_handle<> handle : std::exchange(m_parked, {}))
            handle.resume();
    }

    qsizetype parked() const { return m_parked.size(); }

private:
    QList<std::coroutine_handle<>> m_parked;
};

// A clock that only moves when the test says so, and sleeps that end when it passes their time.
class FakeTime {
public:
    TimePoint now() const { return m_now; }

    // Records the length in whole milliseconds, rounded down, then parks until advance() reaches
    // now plus the duration; even a zero-length sleep stays parked until the next advance() call.
    QCoro::Task<> sleep(steady_clock::duration duration)
    {
        sleeps.append(duration_cast<milliseconds>(duration).count());
        // Held by shared_ptr so the Parking stays alive after advance() has taken its Sleeper out
        // of m_sleepers and goes on to resume it.
        auto parking = std::make_shared<Parking>();
        m_sleepers.append({m_now + duration, parking});
        co_await parking->wait();
    }

    void advance(milliseconds step)
    {
        m_now += step;
        // Due sleepers are taken out first and resumed only afterwards, so a sleep started by a
        // resumed coroutine is appended to m_sleepers without upsetting this loop, and it is not
        // released in the same advance even if its deadline has already passed.
        QList<Sleeper> due;
        for (qsizetype i = 0; i < m_sleepers.size();) {
            // A sleep ends at exactly its deadline: with a 100 ms sleep, advance(99) leaves it
            // parked and a following advance(1) releases it.
            if (m_sleepers.at(i).until <= m_now)
                due.append(m_sleepers.takeAt(i));
            else
                ++i;
        }
        for (const Sleeper& sleeper : due)
            sleeper.parking->release();
    }

    qsizetype sleeping() const { return m_sleepers.size(); }

    QList<qint64> sleeps; // ms asked for, in order

private:
    struct Sleeper {
        TimePoint until;
        std::shared_ptr<Parking> parking;
    };

    // Starts from one real steady clock reading; after that it changes only through advance().
    TimePoint m_now = steady_clock::now();
    QList<Sleeper> m_sleepers;
};

// What reached the audio layer and the vibration motor, as text lines in order.
struct Journal {
    QStringList events;
    QList<QPair<TimePoint, QString>> plays; // when each playback started, and of what
};

class FakeAudio;

class FakePlayer final : public AudioPlayer {
public:
    // The id is the player's 1-based creation number, shown as pN in every journal line.
    FakePlayer(FakeAudio& audio, int id) : m_audio(audio), m_id(id) {}

    void setReleaseModeStop() override;
    QCoro::Task<> prepare(QString asset) override;
    QCoro::Task<> play(QString asset, std::optional<double> volume) override;
    void stop() override { log(u"stop"_s); }
    void dispose() override { log(u"dispose"_s); }
    void setOnCompleted(std::function<void()> onCompleted) override { m_onCompleted = std::move(onCompleted); }

    // The playback reaches its end.
    void complete()
    {
        // Calls whatever the service registered through setOnCompleted, if anything; without a
        // registered callback a completion does nothing.
        if (m_onCompleted)
            m_onCompleted();
    }

private:
    void log(const QString& what);

    FakeAudio& m_audio;
    int m_id;
    std::function<void()> m_onCompleted;
};

// Players that do nothing but write down what they are asked, failing on request.
class FakeAudio final : public AudioBackend {
public:
    FakeAudio(Journal& into, std::function<TimePoint()> now) : journal(into), clock(std::move(now))
    {
    }

    std::shared_ptr<AudioPlayer> createPlayer() override
    {
        // Numbers are the list size plus one and the list only grows, so the first player is p1
        // and no number repeats within one FakeAudio.
        auto player = std::make_shared<FakePlayer>(*this, int(players.size()) + 1);
        players.append(player);
        return player;
    }

    void releaseLoads()
    {
        // holdLoads is cleared before the release, so prepares that start later no longer wait;
        // the parked ones resume inside release() and go on to their failure check.
        holdLoads = false;
        loads.release();
    }

    Journal& journal;
    // Stamps each play: the rig's fake clock, or the real steady clock in real-time rigs.
    std::function<TimePoint()> clock;
    QList<std::shared_ptr<FakePlayer>> players; // player n is players[n - 1]
    QSet<int> failingLoads; // player numbers whose prepare fails
    QSet<int> failingPlays; // player numbers whose play fails
    bool failVolumePlays = false; // every play at an explicit volume fails: only the pool sets one
    bool failReleaseMode = false;
    bool holdLoads = false; // prepare waits for releaseLoads()
    Parking loads;
};

void FakePlayer::log(const QString& what)
{
    // Writes "p<id> <what>"; Rig::events() later turns sound paths in these lines into set names.
    m_audio.journal.events.append(u"p%1 %2"_s.arg(m_id).arg(what));
}

void FakePlayer::setReleaseModeStop()
{
    // Throws before logging, so a refused release mode leaves no release-stop line.
    if (m_audio.failReleaseMode)
        throw AudioError("release mode refused");
    log(u"release-stop"_s);
}

QCoro::Task<> FakePlayer::prepare(QString asset)
{
    // The prepare is logged before any hold or failure, so a held or failing load still appears in
    // the events.
    log(u"prepare "_s + asset);
    if (m_audio.holdLoads)
        co_await m_audio.loads.wait();
    if (m_audio.failingLoads.contains(m_id))
        throw AudioError("cannot decode " + asset.toStdString());
}

QCoro::Task<> FakePlayer::play(QString asset, std::optional<double> volume)
{
    // Failure comes before logging and recording, so a failed play leaves neither a play line nor
    // a plays entry. failingPlays fails that player at any volume; failVolumePlays fails only
    // plays that pass a volume.
    if (m_audio.failingPlays.contains(m_id) || (volume && m_audio.failVolumePlays))
        throw AudioError("no audio device");
    // The volume prints as its number, such as 0 for the warm-up and 1 for pool plays, or as
    // "default" when none is passed.
    log(u"play %1 %2"_s.arg(asset, volume ? QString::number(*volume) : u"default"_s));
    m_audio.journal.plays.append({m_audio.clock(), asset});
    co_return;
}

class FakeVibrationClient final : public VibrationClient {
public:
    explicit FakeVibrationClient(Journal& journal) : m_journal(journal) {}

    // Always reports that a motor is present.
    QCoro::Task<bool> hasVibrator() override { co_return true; }

    QCoro::Task<> vibrate(milliseconds duration) override
    {
        // The duration is logged in milliseconds; the tests expect "vibrate 500" after a step and
        // "vibrate 1500" after a task.
        m_journal.events.append(u"vibrate %1"_s.arg(duration.count()));
        co_return;
    }

private:
    Journal& m_journal;
};

// A sound service on fake players, a fake motor and a clock the test moves.
struct Rig {
    // With realTime the play stamps use the real steady clock and the service uses system timing;
    // otherwise both read FakeTime, and the service's sleeps wait for advance(). journal and time
    // are declared before audio and service, so they already exist when the fakes and lambdas take
    // them. The lambdas capture this, so a Rig must stay where it was built. The generator is
    // seeded with 7, so the same sounds are drawn in the same order on every run.
    explicit Rig(bool realTime = false)
        : audio(std::make_shared<FakeAudio>(journal, realTime ? std::function<TimePoint()>(&steady_clock::now)
                                                              : [this] { return time.now(); }))
        , service(std::make_shared<SoundService>(
              std::make_shared<VibrationService>(std::make_shared<FakeVibrationClient>(journal), [] { return true; }),
              [this] { return soundEnabled; }, std::make_shared<QRandomGenerator>(7), audio,
              realTime ? SoundService::Timing::system()
                       : SoundService::Timing {[this] { return time.now(); },
                                               [this](steady_clock::duration d) { return time.sleep(d); }}))
    {
    }

    void initialise()
    {
        // init() runs to completion before the journal is cleared, so the warm-up and player setup
        // never show up in a test's comparisons.
        QCoro::waitFor(service->init());
        journal.events.clear();
        journal.plays.clear();
    }

    // The plays since `start` as "<ms> <set>", the set being boom, short or long.
    QStringList playsSince(TimePoint start) const
    {
        // For example, a boom at start and a short sound 100 ms later give "0 boom" and "100
        // short".
        QStringList plays;
        for (const auto& [at, asset] : journal.plays)
            plays.append(u"%1 %2"_s.arg(duration_cast<milliseconds>(at - start).count()).arg(setOf(asset)));
        return plays;
    }

    static QString setOf(const QString& asset)
    {
        // Short is checked before long; an asset in neither set that is not the boom prints as
        // "unknown <asset>", so a stray asset fails the comparison visibly.
        if (SoundService::shortSounds.contains(asset))
            return u"short"_s;
        if (SoundService::longSounds.contains(asset))
            return u"long"_s;
        return asset == SoundService::boomSound ? u"boom"_s : u"unknown "_s + asset;
    }

    // The events with every sound of a set written as the set's name.
    QStringList events() const
    {
        // Matches "short/" or "long/", one digit and an mp3 or wav extension, so "short/3.mp3"
        // becomes "short" and a line reads "p3 play short default" whichever sound was drawn.
        // Being static, the pattern is built once for all calls.
        static const QRegularExpression path(uR"((short|long)/\d\.(mp3|wav))"_s);
        QStringList masked;
        for (QString event : journal.events)
            masked.append(event.replace(path, u"\\1"_s));
        return masked;
    }

    bool soundEnabled = true;
    FakeTime time;
    Journal journal;
    std::shared_ptr<FakeAudio> audio;
    std::shared_ptr<SoundService> service;
};

} // namespace

class TestSoundService : public QObject {
    Q_OBJECT

private slots:
    void initPreparesTheBoomPoolAndThePlayers()
    {
        Rig rig;
        QCoro::waitFor(rig.service->init());
        // The second init() must add nothing: the expected lines are those of a single run.
        QCoro::waitFor(rig.service->init());
        QCOMPARE(rig.events(), (QStringList {
                                   u"p1 release-stop"_s, u"p1 prepare boom.wav"_s, // the pool's prepared player
                                   u"p1 play boom.wav 0"_s, u"p1 stop"_s, // the silent warm-up
                                   u"p2 release-stop"_s, u"p3 release-stop"_s, u"p4 release-stop"_s, // boom, short, long
                               }));
    }

    void completionSoundsWaitForTheBoomLeadWindow_data()
    {
        // Each script entry is an action: boom, step (short sound), task (long sound), "advance N"
        // to move the clock N ms, or "sound off" or "sound on". plays lists "<ms since start>
        // <set>", and sleeps lists every sleep the service asked for, in order.
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("plays");
        QTest::addColumn<QList<qint64>>("sleeps");
        QTest::newRow("boom then step at once: the step follows 100 ms later")
            << QStringList {u"boom"_s, u"step"_s, u"advance 99"_s, u"advance 1"_s}
            << QStringList {u"0 boom"_s, u"100 short"_s} << QList<qint64> {100};
        QTest::newRow("no boom: the step plays at once") << QStringList {u"step"_s} << QStringList {u"0 short"_s}
                                                         << QList<qint64> {};
        // The second boom restarts the window at 50, so the step waits a full 100 ms from there
        // and plays at 150.
        QTest::newRow("two booms 50 ms apart: 100 ms after the second")
            << QStringList {u"boom"_s, u"advance 50"_s, u"boom"_s, u"step"_s, u"advance 100"_s}
            << QStringList {u"0 boom"_s, u"50 boom"_s, u"150 short"_s} << QList<qint64> {100};
        // The task arrives 30 ms into the window, so the service sleeps only the remaining 70.
        QTest::newRow("the task sound waits for what is left of the window")
            << QStringList {u"boom"_s, u"advance 30"_s, u"task"_s, u"advance 70"_s}
            << QStringList {u"0 boom"_s, u"100 long"_s} << QList<qint64> {70};
        // At exactly 100 ms the window has run out, so the step sleeps not at all.
        QTest::newRow("an expired window is no wait")
            << QStringList {u"boom"_s, u"advance 100"_s, u"step"_s} << QStringList {u"0 boom"_s, u"100 short"_s}
            << QList<qint64> {};
        // The first step uses up the window; the second step, at 100 ms, plays at once with no
        // sleep of its own.
        QTest::newRow("a used window is cleared")
            << QStringList {u"boom"_s, u"step"_s, u"advance 100"_s, u"step"_s}
            << QStringList {u"0 boom"_s, u"100 short"_s, u"100 short"_s} << QList<qint64> {100};
        // The step sleeps 100 ms from 0. The boom at 60 opens a new window ending at 160. The
        // first step plays at 100, and the next step waits the 60 ms still left.
        QTest::newRow("a boom during a wait keeps its own window for the next sound")
            << QStringList {u"boom"_s, u"step"_s, u"advance 60"_s, u"boom"_s, u"advance 40"_s, u"step"_s, u"advance 60"_s}
            << QStringList {u"0 boom"_s, u"60 boom"_s, u"100 short"_s, u"160 short"_s} << QList<qint64> {100, 60};
        // With sound off the boom plays nothing and opens no window, so the step after sound is
        // turned back on plays at once.
        QTest::newRow("a boom with sound off opens no window")
            << QStringList {u"sound off"_s, u"boom"_s, u"sound on"_s, u"step"_s} << QStringList {u"0 short"_s}
            << QList<qint64> {};
    }

    void completionSoundsWaitForTheBoomLeadWindow()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, plays);
        QFETCH(QList<qint64>, sleeps);
        Rig rig;
        rig.initialise();
        const TimePoint start = rig.time.now();
        for (const QString& action : script) {
            // Anything other than boom, step, task or advance is a sound toggle: "sound on"
            // enables sound, and any other text disables it.
            if (action == u"boom")
                rig.service->playConfettiBoom();
            else if (action == u"step")
                rig.service->playSubtaskCompleteSound();
            else if (action == u"task")
                rig.service->playTaskCompleteSound();
            else if (action.startsWith(u"advance "))
                rig.time.advance(milliseconds(action.sliced(8).toInt()));
            else
                rig.soundEnabled = action == u"sound on";
        }
        QCOMPARE(rig.playsSince(start), plays);
        QCOMPARE(rig.time.sleeps, sleeps);
        // No sleeper may be left parked: every sleep asked for must have ended by the last
        // advance.
        QCOMPARE(rig.time.sleeping(), 0);
    }

    void leadWindowHoldsInRealTime()
    {
        // Real clock and real sleeps: checks the 100 ms lead outside the fake. The 2 s upper bound
        // only catches a wait far too long.
        Rig rig(true);
        rig.initialise();
        rig.service->playConfettiBoom();
        const QCoro::Task<> step = rig.service->playSubtaskCompleteSound();
        // Polls, running the event loop, until the real sleep has ended and the short sound has
        // played.
        QTRY_COMPARE(rig.journal.plays.size(), 2);
        QCOMPARE(Rig::setOf(rig.journal.plays.at(1).second), u"short"_s);
        const auto lead = rig.journal.plays.at(1).first - rig.journal.plays.at(0).first;
        const auto leadUs = duration_cast<microseconds>(lead).count();
        QVERIFY2(lead >= 100ms, qPrintable(u"the step followed the boom after %1 µs"_s.arg(leadUs)));
        QVERIFY(lead < 2s);
    }

    void soundOffPlaysNothingButStillVibrates()
    {
        // No initialise() here. With sound off no player is ever created; the boom leaves no line,
        // and the step and task still vibrate for 500 and 1500 ms.
        Rig rig;
        rig.soundEnabled = false;
        rig.service->playConfettiBoom();
        rig.service->playSubtaskCompleteSound();
        rig.service->playTaskCompleteSound();
        QCOMPARE(rig.events(), (QStringList {u"vibrate 500"_s, u"vibrate 1500"_s}));
        QVERIFY(rig.audio->players.isEmpty());
    }

    void completionSoundsVibrateAfterTheSoundStarted()
    {
        Rig rig;
        rig.initialise();
        QCoro::waitFor(rig.service->playSubtaskCompleteSound());
        QCoro::waitFor(rig.service->playTaskCompleteSound());
        // Each play on p3 (short) and p4 (long) is preceded by release-stop and stop, and each
        // vibration follows its own play line.
        QCOMPARE(rig.events(), (QStringList {u"p3 release-stop"_s, u"p3 stop"_s, u"p3 play short default"_s,
                                             u"vibrate 500"_s, u"p4 release-stop"_s, u"p4 stop"_s,
                                             u"p4 play long default"_s, u"vibrate 1500"_s}));
    }

    void aNewShortSoundStopsThePreviousOne()
    {
        Rig rig;
        rig.initialise();
        rig.service->playSubtaskCompleteSound();
        rig.service->playSubtaskCompleteSound();
        // Both steps go to p3, each stopping it before playing, and the player count stays at the
        // four made by init().
        const QStringList onShortPlayer = rig.events().filter(u"p3 "_s);
        QCOMPARE(onShortPlayer, (QStringList {u"p3 release-stop"_s, u"p3 stop"_s, u"p3 play short default"_s,
                                              u"p3 release-stop"_s, u"p3 stop"_s, u"p3 play short default"_s}));
        QCOMPARE(rig.audio->players.size(), 4);
    }

    void boomsFallBackToTheSinglePlayer_data()
    {
        // Player 1 is the pool's prepared player and player 2 the single boom player; player 5 and
        // later are created for booms. failingLoads {1} makes the pool's prepare fail.
        QTest::addColumn<QSet<int>>("failingLoads");
        QTest::addColumn<QSet<int>>("failingPlays");
        QTest::addColumn<bool>("failVolumePlays");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QStringList>("booms"); // the boom events after init
        // The pool's prepare fails at init, so both booms play on p2, each stopping it first.
        QTest::newRow("pool cannot be created: every boom on the single player, each cutting the last")
            << QSet<int> {1} << QSet<int> {} << false
            << QStringList {u"SoundService pool init failed (boom.wav): cannot decode boom.wav"_s}
            << QStringList {u"p2 release-stop"_s, u"p2 stop"_s, u"p2 play boom.wav default"_s, u"p2 release-stop"_s,
                            u"p2 stop"_s, u"p2 play boom.wav default"_s};
        // failVolumePlays fails the warm-up at volume 0 and every pool play at volume 1. Each
        // boom's new pool player is disposed, the boom is played again on p2, and each failure is
        // logged.
        QTest::newRow("pool start fails: this boom on the single player")
            << QSet<int> {} << QSet<int> {} << true
            << QStringList {u"SoundService warm-up failed: no audio device"_s,
                            u"Error playing sound from pool (boom.wav): no audio device"_s,
                            u"Error playing sound from pool (boom.wav): no audio device"_s}
            << QStringList {u"p5 release-stop"_s, u"p5 dispose"_s, u"p2 release-stop"_s, u"p2 stop"_s,
                            u"p2 play boom.wav default"_s, u"p6 release-stop"_s, u"p6 dispose"_s, u"p2 release-stop"_s,
                            u"p2 stop"_s, u"p2 play boom.wav default"_s};
        // Only p1 fails, so the warm-up fails, yet the booms still play at volume 1 on the new
        // pool players p5 and p6.
        QTest::newRow("warm-up fails: the pool stays in use")
            << QSet<int> {} << QSet<int> {1} << false << QStringList {u"SoundService warm-up failed: no audio device"_s}
            << QStringList {u"p5 release-stop"_s, u"p5 play boom.wav 1"_s, u"p6 release-stop"_s, u"p6 play boom.wav 1"_s};
    }

    void boomsFallBackToTheSinglePlayer()
    {
        QFETCH(QSet<int>, failingLoads);
        QFETCH(QSet<int>, failingPlays);
        QFETCH(bool, failVolumePlays);
        QFETCH(QStringList, logged);
        QFETCH(QStringList, booms);
        testing::LogCapture log;
        Rig rig;
        rig.audio->failingLoads = failingLoads;
        rig.audio->failingPlays = failingPlays;
        rig.audio->failVolumePlays = failVolumePlays;
        rig.initialise();
        rig.service->playConfettiBoom();
        rig.service->playConfettiBoom();
        QCOMPARE(log.lines(), logged);
        // Only lines for p2 and p5 to p9 are compared: the single boom player and the players the
        // pool adds.
        QCOMPARE(rig.events().filter(QRegularExpression(u"^p(2|[5-9]) "_s)), booms);
    }

    void poolOverlapsBoomsAndKeepsAtMostFourIdle()
    {
        Rig rig;
        rig.initialise();
        // Six booms before any finishes: p1 plus five new players, p5 to p9, make nine players in
        // all.
        for (int i = 0; i < 6; ++i)
            rig.service->playConfettiBoom();
        // The prepared player and five new ones, all playing at once.
        QCOMPARE(rig.audio->players.size(), 9);
        QCOMPARE(rig.events().filter(u"play boom.wav 1"_s),
                 (QStringList {u"p1 play boom.wav 1"_s, u"p5 play boom.wav 1"_s, u"p6 play boom.wav 1"_s,
                               u"p7 play boom.wav 1"_s, u"p8 play boom.wav 1"_s, u"p9 play boom.wav 1"_s}));
        // They finish in creation order. The first four to finish stay idle, so the last two, p8
        // and p9, are disposed, and the four booms that follow reuse idle players instead of
        // creating new ones.
        for (int player : {1, 5, 6, 7, 8, 9})
            rig.audio->players.at(player - 1)->complete();
        QCOMPARE(rig.events().filter(u"dispose"_s), (QStringList {u"p8 dispose"_s, u"p9 dispose"_s}));
        for (int i = 0; i < 4; ++i)
            rig.service->playConfettiBoom();
        QCOMPARE(rig.audio->players.size(), 9);
    }

    void playsWaitForInitialisation()
    {
        Rig rig;
        // Holding loads parks init() inside prepare. The step and boom asked for meanwhile must
        // not play until releaseLoads(); after that come the warm-up, the boom on p1 and one short
        // sound, three plays in all.
        rig.audio->holdLoads = true;
        rig.service->init();
        rig.service->playSubtaskCompleteSound();
        rig.service->playConfettiBoom();
        QVERIFY(rig.journal.plays.isEmpty());
        rig.audio->releaseLoads();
        QTRY_COMPARE(rig.journal.plays.size(), 3);
        const QStringList plays = rig.events().filter(u" play "_s);
        QCOMPARE(plays.first(), u"p1 play boom.wav 0"_s); // the warm-up comes first
        QVERIFY(plays.contains(u"p1 play boom.wav 1"_s));
        QCOMPARE(plays.filter(u"play short default"_s).size(), 1);
    }

    void singlePlayerFailuresAreOneDebugLine_data()
    {
        // failPlay sets failingPlays to {3}, which makes p3, the short player, fail.
        QTest::addColumn<bool>("failReleaseMode");
        QTest::addColumn<bool>("failPlay");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<bool>("played");
        QTest::newRow("play fails") << false << true
                                    << QStringList {u"SoundService fallback play failed (short): no audio device"_s}
                                    << false;
        // A refused release mode is logged, but the player still plays.
        QTest::newRow("release mode refused: the player is used anyway")
            << true << false
            << QStringList {u"SoundService fallback prepare failed: release mode refused"_s} << true;
    }

    void singlePlayerFailuresAreOneDebugLine()
    {
        QFETCH(bool, failReleaseMode);
        QFETCH(bool, failPlay);
        QFETCH(QStringList, logged);
        QFETCH(bool, played);
        Rig rig;
        rig.initialise();
        // The failures are set after initialise(), so init() itself runs without them.
        rig.audio->failReleaseMode = failReleaseMode;
        if (failPlay)
            rig.audio->failingPlays = {3};
        // Capture starts after init, so only the lines from this one play are compared.
        testing::LogCapture log;
        QCoro::waitFor(rig.service->playSubtaskCompleteSound());
        QStringList lines = log.lines();
        // Replaces whichever short sound path was drawn with "short" in the log line.
        lines.replaceInStrings(QRegularExpression(uR"(short/\d\.(mp3|wav))"_s), u"short"_s);
        QCOMPARE(lines, logged);
        QCOMPARE(rig.journal.plays.size(), played ? 1 : 0);
        // The vibration still comes last, whether or not the play went through.
        QCOMPARE(rig.events().last(), u"vibrate 500"_s);
    }

    void soundsAreDrawnFromTheWholeSet()
    {
        Rig rig;
        rig.initialise();
        // With the seed-7 generator, 300 short and 60 long draws must between them reach every
        // sound of both sets.
        for (int i = 0; i < 300; ++i)
            rig.service->playSubtaskCompleteSound();
        for (int i = 0; i < 60; ++i)
            rig.service->playTaskCompleteSound();
        QSet<QString> played;
        for (const auto& play : std::as_const(rig.journal.plays))
            played.insert(play.second);
        const QStringList all = SoundService::shortSounds + SoundService::longSounds;
        QCOMPARE(played, QSet<QString>(all.begin(), all.end()));
    }

    void disposeReleasesEverythingAndInitStartsAfresh()
    {
        Rig rig;
        rig.initialise();
        rig.service->playConfettiBoom();
        // dispose() disposes the four players from init. The init() that follows builds a fresh
        // set, p5 to p8, with the same sequence as the first init.
        QCoro::waitFor(rig.service->dispose());
        QCOMPARE(rig.events().filter(u"dispose"_s),
                 (QStringList {u"p1 dispose"_s, u"p2 dispose"_s, u"p3 dispose"_s, u"p4 dispose"_s}));
        rig.journal.events.clear();
        QCoro::waitFor(rig.service->init());
        QCOMPARE(rig.events(), (QStringList {u"p5 release-stop"_s, u"p5 prepare boom.wav"_s, u"p5 play boom.wav 0"_s,
                                             u"p5 stop"_s, u"p6 release-stop"_s, u"p7 release-stop"_s,
                                             u"p8 release-stop"_s}));
    }

    void holderFollowsTheSoundPreferenceAndDisposesWithTheContainer()
    {
        // Builds the service through the container, with a real preference store in a temporary
        // folder. The sound setting from settingsProvider switches plays off and on without a new
        // service being built.
        QTemporaryDir folder;
        Journal journal;
        auto audio = std::make_shared<FakeAudio>(journal, &steady_clock::now);
        {
            auto motor = std::make_shared<FakeVibrationClient>(journal);
            state::Container container({sharedPreferencesProvider.overrideWithValue(PreferenceStore::open(folder.path())),
                                        audioBackendProvider.overrideWithValue(audio),
                                        vibrationClientProvider.overrideWithValue(motor)});
            const std::shared_ptr<SoundService> service = container.read(soundServiceProvider);
            QCoro::waitFor(service->init());
            container.notifier(settingsProvider)->setSoundEnabled(false);
            QCoro::waitFor(service->playTaskCompleteSound());
            QCOMPARE(journal.plays.size(), 1); // only the warm-up
            container.notifier(settingsProvider)->setSoundEnabled(true);
            QCoro::waitFor(service->playTaskCompleteSound());
            QCOMPARE(Rig::setOf(journal.plays.last().second), u"long"_s);
            // Both task calls vibrate, whether sound was on or off.
            QCOMPARE(journal.events.filter(u"vibrate"_s), (QStringList {u"vibrate 1500"_s, u"vibrate 1500"_s}));
            // The same service instance is read back after the setting changes.
            QCOMPARE(container.read(soundServiceProvider), service);
        }
        // Leaving the block destroys the container, which must dispose all four players.
        QCOMPARE(journal.events.filter(u"dispose"_s),
                 (QStringList {u"p1 dispose"_s, u"p2 dispose"_s, u"p3 dispose"_s, u"p4 dispose"_s}));
    }
};

QTEST_GUILESS_MAIN(TestSoundService)
#include "tst_sound_service.moc"
