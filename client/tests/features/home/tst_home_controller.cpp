/*
 * Drives the home screen controller over a logic harness whose clock, preferences and fake task
 * service the tests set directly, with a Steps record whose port lambdas stand in for the outside
 * work of the start-up queue. Each port writes a log entry as it starts, so tests check queue
 * order by comparing the log. Dialog ports stay suspended on a completer until the test completes
 * it. Tab tests read the published tab index provider, lifecycle tests count requests to the data
 * endpoint, and the pure rules (resume decision, tip picking, dwell length) run through
 * data-driven rows.
 */
#include "features/home/application/home_controller.h"
#include "features/home/application/home_rules.h"
#include "features/home/application/home_tab_index.h"
#include "features/settings/application/settings_notifier.h"
#include "features/tips/application/tips_state_notifier.h"
#include "features/todos/application/todos_notifier.h"

#include "logic_harness.h"

#include <QSignalSpy>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Request key of the data endpoint; the resume tests count calls to it as the sign that a refresh
// ran.
const QString kMyData = u"GET /FocusItem/getmydataV2"_s;

// Builds a tip from its content; the confirmation stays default-constructed unless a test passes
// one, as startupQueueOrder does.
Tip tip(const QString& content, const QString& confirmation = {})
{
    return Tip({.content = content, .confirmation = confirmation});
}

// The outside steps of the start-up queue, each written down as it starts; the dialogs stay open until
// the test closes them.
struct Steps {
    // Names of port calls, appended in the order each port starts; tests compare it whole or
    // search it for one step.
    QStringList log;
    // Link returned by initialLaunch; empty unless a test sets one, as addTaskLaunchSkipsTip does
    // with an add-task link.
    std::optional<QUrl> launch;
    // Announcement that fetchUnread returns; tests reset it to run the queue with no unread
    // announcement.
    std::optional<Announcement> unread = Announcement({.id = 3, .title = u"新功能"_s, .content = u"内容"_s});
    // Version info the check returns; the second member is the one showUpdate logs as
    // latestVersion. When reset, appUpdate throws VersionCheckError instead.
    std::optional<AppUpdateInfo> update = AppUpdateInfo{u"1.2.0"_s, u"1.10.0"_s};
    // Each completer holds one dialog open: wait() suspends on it until a test calls complete().
    NeoCompleter<bool> addTaskClosed;
    NeoCompleter<bool> announcementClosed;
    NeoCompleter<bool> updateClosed;

    // Dialogs a test left open close with it, so no step of the queue stays suspended past the test.
    ~Steps()
    {
        // Completing with false answers each dialog still open as dismissed.
        addTaskClosed.complete(false);
        announcementClosed.complete(false);
        updateClosed.complete(false);
    }

    // The completer is passed by value, yet completing the member in Steps resumes this task, as
    // the tests show, so the copies share one completion.
    static QCoro::Task<void> wait(NeoCompleter<bool> closed) { co_await closed; }
    // Serves the ports that finish at once, markRead and syncDrawCost.
    static QCoro::Task<void> done() { co_return; }

    // The lambdas capture this, so the Steps must outlive any controller given these ports; each
    // test declares Steps before its controller, so it is destroyed after it.
    HomeController::Ports ports()
    {
        return HomeController::Ports{
            .initialLaunch = [this]() -> QCoro::Task<std::optional<QUrl>> {
                log << u"launch"_s;
                // The inner coroutine takes launch by value at the call, so the answer is the
                // field's value when the port starts.
                return [](std::optional<QUrl> url) -> QCoro::Task<std::optional<QUrl>> { co_return url; }(launch);
            },
            .openAddTask = [this] { log << u"add task"_s; return wait(addTaskClosed); },
            .fetchUnread = [this]() -> QCoro::Task<std::optional<Announcement>> {
                log << u"fetch announcement"_s;
                return [](std::optional<Announcement> a) -> QCoro::Task<std::optional<Announcement>> { co_return a; }(
                    unread);
            },
            .showAnnouncement = [this](Announcement a) { log << u"announcement "_s + a.title(); return wait(announcementClosed); },
            .markRead = [this](Announcement a) { log << u"read "_s + QString::number(a.id()); return done(); },
            .appUpdate = [this]() -> QCoro::Task<AppUpdateInfo> {
                log << u"check version"_s;
                return [](std::optional<AppUpdateInfo> info) -> QCoro::Task<AppUpdateInfo> {
                    // The throw happens inside the coroutine, so the failure reaches whoever
                    // awaits the task; updatePromptOncePerVersion relies on this for a failed
                    // check.
                    if (!info)
                        throw VersionCheckError("unreachable");
                    co_return *info;
                }(update);
            },
            .showUpdate = [this](AppUpdateInfo info) { log << u"update "_s + info.latestVersion; return wait(updateClosed); },
            .syncDrawCost = [this] { log << u"draw cost"_s; return done(); },
        };
    }
};

} // namespace

// Each test builds its own Steps and controller over the harness made in init; the helpers seed
// tips, settings and task-list state through the providers' notifiers before the controller
// exists.
class TestHomeController : public QObject {
    Q_OBJECT

    std::unique_ptr<LogicHarness> h;

    // A current of -1 means no tip chosen yet, as in pickAvoidsRepeat's "none chosen yet" row.
    void setTips(QList<Tip> tips, int current = -1)
    {
        h->notifier(tipsStateProvider)->setState(TipsState{.tips = std::move(tips), .currentTipIndex = current});
    }
    // Start-up and resume tips appear only in this mode; resumeTipOnlyInFullscreenMode shows none
    // without it.
    void setFullscreenTips() { h->notifier(settingsProvider)->setTipDisplayMode(TipDisplayMode::startupFullscreen); }
    // Marks the task list as loading, which, with no tips known, makes the start-up tip wait for
    // them.
    void setLoading(bool loading)
    {
        const auto todos = h->notifier(todosProvider);
        todos->setState(todos->state().copyWith({.loading = loading}));
    }

private slots:
    void init()
    {
        h = std::make_unique<LogicHarness>();
        // Every test gets the data endpoint answered with an empty 500, so a resume refresh
        // completes without data.
        h->service.on(kMyData, FakeReply::empty(500));
    }
    void cleanup()
    {
        h.reset();
        // Lets the queues of the test's screens, released by their destruction, run to their end.
        QTest::qWait(20);
    }

    // Rows clamp the published index into the two tabs: 7 becomes 1, the last tab, and -2 becomes
    // 0.
    void tabIndex_data()
    {
        QTest::addColumn<int>("published");
        QTest::addColumn<int>("shown");
        QTest::newRow("last tab shown") << 1 << 1;
        QTest::newRow("above the range") << 7 << 1;
        QTest::newRow("below the range") << -2 << 0;
    }

    // The screen opens on the tab last published, clamped, and publishes it after the first frame.
    void tabIndex()
    {
        QFETCH(int, published);
        QFETCH(int, shown);
        h->notifier(homeTabIndexProvider)->setState(published);
        Steps steps;
        HomeController home(*h->container, steps.ports());
        QCOMPARE(home.currentIndex(), shown);
        QCOMPARE(home.title(), shown == 0 ? u"清单"_s : u"奖励"_s);
        // The clamped value replaces the out-of-range one in the provider only after the first
        // frame.
        home.firstFrameShown();
        QCOMPARE(h->read(homeTabIndexProvider), shown);
    }

    void goToTab()
    {
        Steps steps;
        HomeController home(*h->container, steps.ports());
        QSignalSpy changed(&home, &HomeController::currentIndexChanged);
        // Indexes 2 and -1 lie outside the two tabs and are ignored without a change signal.
        home.goToTab(2);
        home.goToTab(-1);
        QCOMPARE(changed.count(), 0);

        // The new tab is published once its slide has ended, not while it runs.
        home.goToTab(1);
        QCOMPARE(home.currentIndex(), 1);
        QCOMPARE(home.title(), u"奖励"_s);
        QCOMPARE(h->read(homeTabIndexProvider), 0);
        // QTRY_COMPARE polls until the slide ends and the index is published.
        QTRY_COMPARE(h->read(homeTabIndexProvider), 1);

        // Without motion there is no slide: published at once.
        home.setReducedMotion(true);
        // animationMs drops to 0 under reduced motion, which is why the next switch publishes at
        // once.
        QCOMPARE(home.animationMs(), 0);
        home.goToTab(0);
        QCOMPARE(h->read(homeTabIndexProvider), 0);
    }

    // Turning motion off in the middle of a slide keeps the tab and publishes it.
    void reducedMotionKeepsTab()
    {
        Steps steps;
        HomeController home(*h->container, steps.ports());
        home.goToTab(1);
        home.setReducedMotion(true);
        QCOMPARE(home.currentIndex(), 1);
        QCOMPARE(h->read(homeTabIndexProvider), 1);
    }

    // Under 15 s away nothing happens, from 15 s the data refreshes, from 60 s a tip shows too;
    // the 14/15 and 59/60 rows pin which side of each limit is inclusive.
    void resumeDecision_data()
    {
        QTest::addColumn<int>("awaySeconds"); // -1: no leaving moment
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<bool>("showTip");
        QTest::newRow("never left") << -1 << false << false;
        QTest::newRow("14 s") << 14 << false << false;
        QTest::newRow("15 s") << 15 << true << false;
        QTest::newRow("59 s") << 59 << true << false;
        QTest::newRow("60 s") << 60 << true << true;
    }

    void resumeDecision()
    {
        QFETCH(int, awaySeconds);
        QFETCH(bool, refresh);
        QFETCH(bool, showTip);
        const QDateTime now(QDate(2026, 3, 9), QTime(10, 0));
        const std::optional<QDateTime> left
            = awaySeconds < 0 ? std::nullopt : std::optional<QDateTime>(now.addSecs(-awaySeconds));
        // An empty leaving moment counts as never having left: no refresh and no tip.
        QCOMPARE(tandrel::resumeDecision(left, now), (ResumeDecision{refresh, showTip}));
    }

    // The absence counts from the first of several background states; 20 s refreshes without a tip, 61 s
    // refreshes and shows a tip other than the last one.
    void resume()
    {
        setFullscreenTips();
        setTips({tip(u"一"_s), tip(u"二"_s), tip(u"三"_s)}, 1);
        Steps steps;
        HomeController home(*h->container, steps.ports());

        // Inactive starts the absence; Hidden 10 s later must not restart it, so Active at 20 s
        // total crosses the 15 s refresh limit but not the 60 s tip limit.
        home.handleLifecycle(Qt::ApplicationInactive);
        h->now = h->now.addSecs(10);
        home.handleLifecycle(Qt::ApplicationHidden);
        h->now = h->now.addSecs(10);
        home.handleLifecycle(Qt::ApplicationActive);
        QTRY_COMPARE(h->service.countOf(kMyData), 1);
        QVERIFY(!home.tipPresent());

        // A second Active with no background state in between adds no refresh; the wait gives a
        // stray request time to appear.
        home.handleLifecycle(Qt::ApplicationActive);
        QTest::qWait(50);
        QCOMPARE(h->service.countOf(kMyData), 1);

        home.handleLifecycle(Qt::ApplicationSuspended);
        // 61 s crosses the 60 s limit, so this return refreshes again and shows a tip.
        h->now = h->now.addSecs(61);
        home.handleLifecycle(Qt::ApplicationActive);
        QTRY_COMPARE(h->service.countOf(kMyData), 2);
        QVERIFY(home.tipPresent());
        const int shown = h->read(tipsStateProvider).currentTipIndex;
        // The tip current before was index 1, so the picked one must differ.
        QVERIFY(shown != 1);
        QCOMPARE(home.tipContent(), h->read(tipsStateProvider).tips.at(shown).content().value());
    }

    void resumeTipOnlyInFullscreenMode()
    {
        setTips({tip(u"一"_s), tip(u"二"_s)}, 0);
        Steps steps;
        HomeController home(*h->container, steps.ports());
        home.handleLifecycle(Qt::ApplicationInactive);
        h->now = h->now.addSecs(120);
        home.handleLifecycle(Qt::ApplicationActive);
        QVERIFY(!home.tipPresent());
    }

    void pickAvoidsRepeat_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::newRow("two tips") << 2 << 0;
        QTest::newRow("five tips") << 5 << 3;
        QTest::newRow("none chosen yet") << 3 << -1;
    }

    void pickAvoidsRepeat()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        // A fixed seed keeps the 200 draws repeatable.
        QRandomGenerator random(11);
        QSet<int> seen;
        for (int i = 0; i < 200; ++i) {
            const int index = pickRandomTipIndexAvoidRepeat(count, current, random);
            QVERIFY(index >= 0 && index < count);
            QVERIFY(index != current);
            seen.insert(index);
        }
        // With a current tip every other index appears, count - 1 of them (4 of 5); with none
        // chosen all count appear.
        QCOMPARE(seen.size(), current >= 0 ? count - 1 : count);
        // A single tip is the only choice, so index 0 repeats rather than no index being returned.
        QCOMPARE(pickRandomTipIndexAvoidRepeat(1, 0, random), 0);
    }

    // Tip first, then the announcement once the tip has faded out, then the update prompt once the
    // announcement was closed; the draw cost is synced beside the queue.
    void startupQueueOrder()
    {
        setFullscreenTips();
        setTips({tip(u"先做五分钟"_s, u"好"_s)}, 0);
        Steps steps;
        HomeController home(*h->container, steps.ports());
        home.firstFrameShown();
        QTRY_VERIFY(home.tipPresent());
        QCOMPARE(home.tipContent(), u"先做五分钟"_s);
        QCOMPARE(home.tipConfirmation(), u"好"_s);
        // Only launch and draw cost have run while the tip shows; the announcement waits for the
        // tip.
        QCOMPARE(steps.log, (QStringList{u"launch"_s, u"draw cost"_s}));

        // Dismissing hides the tip but it stays present until the overlay reports tipHidden, and
        // the queue waits for that report.
        home.dismissStartupTip();
        QVERIFY(!home.tipVisible());
        QVERIFY(home.tipPresent());
        QTest::qWait(20);
        QVERIFY(!steps.log.contains(u"fetch announcement"_s));
        home.tipHidden();
        QTRY_VERIFY(steps.log.contains(u"announcement 新功能"_s));
        QVERIFY(!steps.log.contains(u"check version"_s));

        steps.announcementClosed.complete(true);
        QTRY_VERIFY(steps.log.contains(u"update 1.10.0"_s));
        // "read 3" comes from the default unread announcement's id 3, marked read after its dialog
        // closed and before the version check.
        QCOMPARE(steps.log,
                 (QStringList{u"launch"_s, u"draw cost"_s, u"fetch announcement"_s, u"announcement 新功能"_s, u"read 3"_s,
                              u"check version"_s, u"update 1.10.0"_s}));
        steps.updateClosed.complete(true);
    }

    // An add-task launch takes the start-up's one chance of a tip.
    void addTaskLaunchSkipsTip()
    {
        setFullscreenTips();
        setTips({tip(u"一"_s)}, 0);
        Steps steps;
        // An add-task link with no announcement and no update, so the queue's only visible steps
        // are the add-task dialog and the failing check.
        steps.launch = QUrl(u"tandrel://add_task"_s);
        steps.unread.reset();
        steps.update.reset();
        HomeController home(*h->container, steps.ports());
        home.firstFrameShown();
        QTRY_VERIFY(steps.log.contains(u"add task"_s));
        steps.addTaskClosed.complete(true);
        QTRY_VERIFY(steps.log.contains(u"check version"_s));
        QVERIFY(!home.tipPresent());
    }

    // The screen going away while the announcement is open ends the queue: nothing is marked read and no
    // update is asked for.
    void queueStopsWhenScreenGone()
    {
        Steps steps;
        // Held in a unique_ptr so the controller can be destroyed in the middle of the queue.
        auto home = std::make_unique<HomeController>(*h->container, steps.ports());
        home->firstFrameShown();
        QTRY_VERIFY(steps.log.contains(u"announcement 新功能"_s));
        home.reset();
        // Closing the dialog after the controller is gone resumes the queue step, which must stop
        // there.
        steps.announcementClosed.complete(true);
        QTest::qWait(50);
        QVERIFY(!steps.log.contains(u"read 3"_s));
        QVERIFY(!steps.log.contains(u"check version"_s));
    }

    // The screen going away while its tip shows releases the queue, which then stops.
    void queueStopsWhenScreenGoneDuringTip()
    {
        setFullscreenTips();
        setTips({tip(u"一"_s)}, 0);
        Steps steps;
        auto home = std::make_unique<HomeController>(*h->container, steps.ports());
        home->firstFrameShown();
        QTRY_VERIFY(home->tipPresent());
        home.reset();
        QTest::qWait(50);
        QVERIFY(!steps.log.contains(u"fetch announcement"_s));
    }

    // Each newer version is offered once; a failed check or a failed announcement step stays silent.
    void updatePromptOncePerVersion()
    {
        {
            Steps steps;
            HomeController home(*h->container, steps.ports());
            home.firstFrameShown();
            steps.announcementClosed.complete(true);
            QTRY_VERIFY(steps.log.contains(u"update 1.10.0"_s));
            steps.updateClosed.complete(true);
        }
        // Closing the prompt records the offered version under this preferences key.
        QCOMPARE(h->preferences->getString(u"last_prompted_version"_s), u"1.10.0"_s);
        {
            Steps steps;
            steps.unread.reset();
            HomeController home(*h->container, steps.ports());
            home.firstFrameShown();
            QTRY_VERIFY(steps.log.contains(u"check version"_s));
            QTest::qWait(20);
            // The same latest version again: the check runs but no prompt follows.
            QVERIFY(!steps.log.contains(u"update 1.10.0"_s));
        }
        {
            Steps steps;
            steps.unread.reset();
            // No announcement and a throwing check: the test passes only if the queue reaches the
            // check and the failure stays silent.
            steps.update.reset();
            HomeController home(*h->container, steps.ports());
            home.firstFrameShown();
            QTRY_VERIFY(steps.log.contains(u"check version"_s));
        }
    }

    // While the task list loads and no tips are known, the tip waits for them (here they arrive).
    void startupWaitsForTips()
    {
        setFullscreenTips();
        setLoading(true);
        Steps steps;
        HomeController home(*h->container, steps.ports());
        home.firstFrameShown();
        QTest::qWait(50);
        QVERIFY(!home.tipPresent());
        QVERIFY(!steps.log.contains(u"fetch announcement"_s));
        setTips({tip(u"来了"_s)});
        QTRY_VERIFY(home.tipPresent());
        QCOMPARE(home.tipContent(), u"来了"_s);
        // With no tip chosen before, the single arriving tip lands on index 0.
        QVERIFY(h->read(tipsStateProvider).currentTipIndex == 0);
    }

    // ... and gives up after 5 s: no tip, the announcement follows.
    void startupWaitGivesUp()
    {
        setFullscreenTips();
        setLoading(true);
        Steps steps;
        HomeController home(*h->container, steps.ports());
        home.firstFrameShown();
        // 4.5 s is still inside the 5 s wait, so the announcement has not been fetched; the
        // following 2 s window covers the limit.
        QTest::qWait(4500);
        QVERIFY(!steps.log.contains(u"fetch announcement"_s));
        QTRY_VERIFY_WITH_TIMEOUT(steps.log.contains(u"fetch announcement"_s), 2000);
        QVERIFY(!home.tipPresent());
    }

    void dwell_data()
    {
        // Dwell grows with text length: 10 characters give 2000 ms, 50 give 4200 ms, 100 give 6000
        // ms.
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("dwellMs");
        QTest::newRow("10 characters") << 10 << 2000;
        QTest::newRow("50 characters") << 50 << 4200;
        QTest::newRow("100 characters") << 100 << 6000;
        // -3 selects three emoji sequences of several code points each; 2000 ms, the same as 10
        // plain characters, shows they are not counted per code unit.
        QTest::newRow("emoji count once") << -3 << 2000;
    }

    void dwell()
    {
        QFETCH(int, length);
        QFETCH(int, dwellMs);
        const QString text = length < 0 ? u"👍🏽👨‍👩‍👧🇨🇳"_s : QString(length, u'字');
        QCOMPARE(tipDwellMs(tip(text)), dwellMs);
    }

    // The dwell ends the tip by itself; the overlay's fade-out then removes it.
    void dwellDismisses()
    {
        Steps steps;
        HomeController home(*h->container, steps.ports());
        // Shows a tip directly, outside the start-up queue, so the dwell timer is the only thing
        // ending it.
        home._showFullscreenTip(tip(u"短"_s));
        QVERIFY(home.tipVisible());
        QCOMPARE(home.dwellMs(), 2000);
        // At 1800 ms the 2000 ms dwell has not run out, so the tip must still be visible.
        QTest::qWait(1800);
        QVERIFY(home.tipVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!home.tipVisible(), 1000);
        QVERIFY(home.tipPresent());
        // The fade-out's end, reported through tipHidden, is what removes the tip.
        home.tipHidden();
        QVERIFY(!home.tipPresent());
    }
};

QTEST_GUILESS_MAIN(TestHomeController)

#include "tst_home_controller.moc"
