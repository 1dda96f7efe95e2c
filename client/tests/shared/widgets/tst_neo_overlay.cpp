// The decisions behind the overlay: the loading wait's race, the snack queue, the undo protocol, and finding
// the host of a screen.
#include "shared/widgets/neo_dialogs.h"
#include "shared/widgets/neo_host.h"
#include "shared/widgets/neo_loading.h"
#include "shared/widgets/neo_snacks.h"
#include "shared/widgets/neo_ui.h"
#include "support/await.h"

#include <QCoro/QCoroTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <stdexcept>

using namespace tandrel;
using namespace std::chrono_literals;

namespace {

// Work that answers `value` after `delay`, or fails with "refused" when `value` is negative.
QCoro::Task<std::optional<int>> workAnswering(int value, std::chrono::milliseconds delay, bool* finished = nullptr)
{
    // Runs on a single-shot timer. finished is set before the negative check, so tests can also
    // see that a failing work has ended.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    co_await timer;
    if (finished)
        *finished = true;
    if (value < 0)
        throw std::runtime_error("refused");
    co_return value;
}

// Fallback for waits that give up or are cancelled in these tests; it yields an empty answer.
std::optional<int> noValue()
{
    return std::nullopt;
}

// A 60 ms cancel delay keeps the way-out tests short; each test chooses its own give-up limit.
NeoLoadingWait::Times quickTimes(std::chrono::milliseconds giveUp)
{
    NeoLoadingWait::Times times;
    times.cancelDelay = 60ms;
    times.giveUp = giveUp;
    return times;
}

} // namespace

class TestNeoOverlay : public QObject {
    Q_OBJECT

private slots:
    void loadingYieldsTheWorksAnswer()
    {
        NeoLoadingWait wait(QStringLiteral("正在创建任务…"), std::nullopt, quickTimes(2s));
        const std::optional<int> answer =
            QCoro::waitFor(runNeoLoading<std::optional<int>>(&wait, noValue, workAnswering(7, 30ms)));
        QCOMPARE(answer, std::optional<int>(7));
    }

    // The 100 ms give-up beats the 400 ms work. The answer is the fallback within 350 ms, while
    // the work has not yet finished.
    void loadingGivesUpAtItsTimeLimitAndDropsTheLateAnswer()
    {
        NeoLoadingWait wait(QStringLiteral("AI 正在拆成小步骤…"), std::nullopt, quickTimes(100ms));
        bool workFinished = false;
        QElapsedTimer clock;
        clock.start();
        const std::optional<int> answer = QCoro::waitFor(
            runNeoLoading<std::optional<int>>(&wait, noValue, workAnswering(7, 400ms, &workFinished)));
        QCOMPARE(answer, std::nullopt);
        QVERIFY(clock.elapsed() < 350);
        QVERIFY(!workFinished);
        // The work runs on and its answer goes nowhere.
        QTRY_VERIFY_WITH_TIMEOUT(workFinished, 2000);
    }

    // Cancelling at 50 ms returns this wait's fallback of -1 long before the two-second work could
    // answer.
    void theWayOutYieldsTheFallback()
    {
        NeoLoadingWait wait(QStringLiteral("AI 正在拆成小步骤…"), QStringLiteral("先手动开始"), quickTimes(5s));
        QTimer::singleShot(50ms, &wait, &NeoLoadingWait::cancel);
        const std::optional<int> answer =
            QCoro::waitFor(runNeoLoading<std::optional<int>>(&wait, [] { return std::optional<int>(-1); },
                                                               workAnswering(7, 2s)));
        QCOMPARE(answer, std::optional<int>(-1));
    }

    // testing::await keeps the exception from the failing work, and rethrow raises it again as
    // std::runtime_error.
    void aFailureOfTheWorkIsRaised()
    {
        NeoLoadingWait wait(QStringLiteral("正在创建任务…"), std::nullopt, quickTimes(2s));
        const auto outcome =
            testing::await(runNeoLoading<std::optional<int>>(&wait, noValue, workAnswering(-1, 20ms)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, outcome.rethrow());
    }

    // The failure arrives at 150 ms, after the 50 ms give-up, so no exception surfaces and the
    // answer stays empty.
    void aFailureAfterGivingUpIsIgnored()
    {
        NeoLoadingWait wait(QStringLiteral("正在创建任务…"), std::nullopt, quickTimes(50ms));
        bool workFinished = false;
        const std::optional<int> answer = QCoro::waitFor(
            runNeoLoading<std::optional<int>>(&wait, noValue, workAnswering(-1, 150ms, &workFinished)));
        QCOMPARE(answer, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(workFinished, 2000);
    }

    // Even after 100 ms the labelled wait shows no way out, so the delay only counts from
    // dialogShown. 30 ms later it is still hidden, then it appears; the unlabelled wait never
    // shows one.
    void theWayOutAppearsOnlyWithALabelAfterItsDelay()
    {
        NeoLoadingWait labelled(QStringLiteral("等待"), QStringLiteral("先手动开始"), quickTimes(5s));
        NeoLoadingWait unlabelled(QStringLiteral("等待"), std::nullopt, quickTimes(5s));
        QTest::qWait(100);
        QVERIFY(!labelled.cancelShown());
        labelled.dialogShown();
        unlabelled.dialogShown();
        QTest::qWait(30);
        QVERIFY(!labelled.cancelShown());
        QTRY_VERIFY_WITH_TIMEOUT(labelled.cancelShown(), 1000);
        QTest::qWait(100);
        QVERIFY(!unlabelled.cancelShown());
    }

    // Hiding the dialog before the 60 ms delay has passed cancels the pending way out for good.
    void theWayOutNeverAppearsOnceTheDialogIsGone()
    {
        NeoLoadingWait wait(QStringLiteral("等待"), QStringLiteral("先手动开始"), quickTimes(5s));
        wait.dialogShown();
        wait.dialogHidden();
        QTest::qWait(150);
        QVERIFY(!wait.cancelShown());
    }

    // The second snack queues behind the first. After close, current is null at first and the
    // second appears only later. The first snack's completer resolves with the reason passed to
    // close.
    void snacksShowOneAtATime()
    {
        NeoSnackQueue queue;
        NeoSnackController* first = queue.show(QStringLiteral("提示"), QStringLiteral("第一条"));
        NeoSnackController* second = queue.show(QStringLiteral("提示"), QStringLiteral("第二条"));
        QCOMPARE(queue.current(), first);
        QCOMPARE(queue.waiting(), 1);
        const NeoCompleter<NeoSnackClose::Reason> firstReason = first->closedReason();
        first->close(NeoSnackClose::Dismiss);
        QCOMPARE(queue.current(), nullptr);
        QTRY_COMPARE(queue.current(), second);
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(QCoro::waitFor(firstReason), NeoSnackClose::Dismiss);
    }

    // With a 120 ms gap, nothing is current 60 ms after the close; the second snack appears after
    // the gap.
    void theNextSnackWaitsForTheExitGap()
    {
        NeoSnackQueue queue;
        queue.setGapMs(120);
        NeoSnackController* first = queue.show(QString(), QStringLiteral("第一条"));
        NeoSnackController* second = queue.show(QString(), QStringLiteral("第二条"));
        first->close(NeoSnackClose::Hide);
        QTest::qWait(60);
        QCOMPARE(queue.current(), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(queue.current(), second, 1000);
    }

    // The two queues run side by side. The default snack closes itself by Timeout after about 3000
    // ms. The snack shown with options {std::nullopt, true, false} is still open then and closes
    // after about 5000 ms.
    void snacksCloseByThemselvesAfterTheirTime()
    {
        NeoSnackQueue information;
        NeoSnackQueue error;
        QElapsedTimer clock;
        clock.start();
        const auto shortReason = information.show(QStringLiteral("提示"), QStringLiteral("三秒"))->closedReason();
        const auto longReason = error.show(QStringLiteral("删除没成功"), QStringLiteral("已恢复"), {std::nullopt, true, false})
                                    ->closedReason();
        QCOMPARE(QCoro::waitFor(shortReason), NeoSnackClose::Timeout);
        QVERIFY2(clock.elapsed() >= 2990, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!longReason.isCompleted());
        QCOMPARE(QCoro::waitFor(longReason), NeoSnackClose::Timeout);
        QVERIFY2(clock.elapsed() >= 4990, qPrintable(QString::number(clock.elapsed())));
    }

    // Deleting the queue closes both the shown and the queued snack with Remove, so no completer
    // is left waiting.
    void aClosingHostClosesEverySnack()
    {
        auto* queue = new NeoSnackQueue();
        const auto shown = queue->show(QString(), QStringLiteral("显示中"))->closedReason();
        const auto waiting = queue->show(QString(), QStringLiteral("排队中"))->closedReason();
        delete queue;
        QCOMPARE(QCoro::waitFor(shown), NeoSnackClose::Remove);
        QCOMPARE(QCoro::waitFor(waiting), NeoSnackClose::Remove);
    }

    void undoRestoresOnlyOnTheAction_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("restored");
        QTest::newRow("the action") << int(NeoSnackClose::Action) << true;
        QTest::newRow("swiped away") << int(NeoSnackClose::Swipe) << false;
        QTest::newRow("hidden by the next snack") << int(NeoSnackClose::Hide) << false;
        QTest::newRow("removed") << int(NeoSnackClose::Remove) << false;
        QTest::newRow("dismissed") << int(NeoSnackClose::Dismiss) << false;
    }

    // runWithUndo shows a 5000 ms snack with an action and no title. Only an Action close calls
    // the restore function and skips the commit; every other reason in the data commits exactly
    // once.
    void undoRestoresOnlyOnTheAction()
    {
        QFETCH(int, reason);
        QFETCH(bool, restored);
        NeoSnackQueue queue;
        int commits = 0;
        int restores = 0;
        QCoro::Task<> undo = runWithUndo(
            [&commits]() -> QCoro::Task<> {
                ++commits;
                co_return;
            },
            QStringLiteral("已删除「写周报」"), &queue, [&restores] { ++restores; });
        NeoSnackController* snack = queue.current();
        QVERIFY(snack);
        QVERIFY(snack->hasAction());
        QCOMPARE(snack->actionText(), QStringLiteral("撤销"));
        QCOMPARE(snack->durationMs(), 5000);
        QCOMPARE(snack->title(), QString());
        QCOMPARE(snack->message(), QStringLiteral("已删除「写周报」"));
        snack->close(reason);
        QCoro::waitFor(undo);
        QCOMPARE(restores, restored ? 1 : 0);
        QCOMPARE(commits, restored ? 0 : 1);
    }

    // When no one touches the snack, it times out after about five seconds and the commit runs; a
    // restore call fails the test.
    void undoCommitsWhenTheSnackTimesOut()
    {
        NeoSnackQueue queue;
        bool committed = false;
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(runWithUndo(
            [&committed]() -> QCoro::Task<> {
                committed = true;
                co_return;
            },
            QStringLiteral("已删除步骤"), &queue, [] { QFAIL("restored without the action"); }));
        QVERIFY(committed);
        QVERIFY2(clock.elapsed() >= 4990, qPrintable(QString::number(clock.elapsed())));
    }

    // With a null queue no snack is shown, and the commit runs directly.
    void undoWithoutAHostCommits()
    {
        bool committed = false;
        QCoro::waitFor(runWithUndo(
            [&committed]() -> QCoro::Task<> {
                committed = true;
                co_return;
            },
            QStringLiteral("已删除贴士"), nullptr, [] { QFAIL("restored without a host"); }));
        QVERIFY(committed);
    }

    // The lift set through NeoUi reaches the host in the chrome item's window, and deleting that
    // item drops it back to 0.
    void snacksFloatAboveBottomChromeWhileItLives()
    {
        QQuickWindow window;
        auto* host = new NeoHost(window.contentItem());
        auto* navigationBar = new QQuickItem(window.contentItem());
        NeoUi ui;
        ui.setSnackLift(navigationBar, 80);
        QCOMPARE(host->snackLift(), 80.0);
        delete navigationBar;
        QCOMPARE(host->snackLift(), 0.0);
    }

    // NeoHost::of finds the host from a nested item, from a plain QObject child of an item, or
    // from the window itself. Items outside any window and null give null, and so does every
    // lookup once the host is deleted.
    void theHostIsFoundFromAnyItemOfItsWindow()
    {
        QQuickWindow window;
        auto* host = new NeoHost(window.contentItem());
        auto* page = new QQuickItem(window.contentItem());
        auto* button = new QQuickItem(page);
        QObject controller(button);
        QCOMPARE(NeoHost::of(button), host);
        QCOMPARE(NeoHost::of(&controller), host);
        QCOMPARE(NeoHost::of(&window), host);

        QQuickItem offScreen;
        QCOMPARE(NeoHost::of(&offScreen), nullptr);
        QCOMPARE(NeoHost::of(nullptr), nullptr);

        // neoAnnounce and showNeoSnackOn report success only when a host is found; passing true
        // gives the snack the Error tone.
        QVERIFY(neoAnnounce(button, QStringLiteral("获得 3 积分")));
        QCOMPARE(host->announcement(), QStringLiteral("获得 3 积分"));
        QVERIFY(!neoAnnounce(&offScreen, QStringLiteral("获得 3 积分")));

        QVERIFY(showNeoSnackOn(button, QStringLiteral("完成失败"), QStringLiteral("请检查网络后重试"), true));
        QCOMPARE(host->snacks()->current()->tone(), int(NeoSnackTone::Error));
        QCOMPARE(showNeoSnackOn(&offScreen, QStringLiteral("完成失败"), QString()), nullptr);

        delete host;
        QCOMPARE(NeoHost::of(button), nullptr);
    }

    // With no host to show the dialog, the confirmation resolves false instead of waiting.
    void aConfirmationWithoutAHostAnswersNo()
    {
        QQuickItem offScreen;
        QCOMPARE(QCoro::waitFor(showNeoConfirm(&offScreen, QStringLiteral("删除？"), QString(), QStringLiteral("删除"))),
                 false);
    }
};

QTEST_MAIN(TestNeoOverlay)
#include "tst_neo_overlay.moc"
