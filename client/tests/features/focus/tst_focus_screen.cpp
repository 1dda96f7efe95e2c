/*
 * Drives FocusController directly, with no QML view, over the logic harness. Screen builds the
 * container with a fake service, a fixed clock, a seeded random source and the build's config, and
 * loads task 1. It hands the controller Ports whose lambdas record every dialog, error,
 * announcement, utterance, award and haptic, and it calls _initSession once the controller exists.
 * Each test scripts the service with on, hold and release, acts on the controller, and checks its
 * properties, the session state, the stored preferences and those recordings. The last tests check
 * the pure battleFrame and Slash math and FocusController::spaceMayPause.
 */
#include "core/core_providers.h"
#include "features/focus/application/focus_session_notifier.h"
#include "features/focus/presentation/focus_battle.h"
#include "features/focus/presentation/focus_controller.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_haptics.h"

#include "completion_rows.h"
#include "logic_harness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <deque>
#include <numbers>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Whole-task completion route, used by the skip and claim tests; single steps use completeStep.
const QString kCompleteTask = u"POST /api/v2/tasks/1/complete"_s;

// Route for completing one step of task 1, e.g. completeStep(11) is the first step of plainSteps.
QString completeStep(qint64 stepId)
{
    return u"POST /api/v2/tasks/1/subtasks/%1/complete"_s.arg(stepId);
}

// One step for taskJson; children nest, so trees of any depth can be written inline.
struct StepSpec {
    QString content;
    bool done = false;
    QList<StepSpec> children {};
};

// Steps numbered 11, 12, ... in working order.
QJsonArray stepsJson(const QList<StepSpec>& specs, qint64& nextId)
{
    // Ids are given depth-first, parent before children, because nextId is shared by reference
    // across the recursion: {A, {B}}, C numbers A 11, B 12, C 13. Every step gets a subtasks
    // array, empty for leaves.
    QJsonArray list;
    for (const StepSpec& spec : specs) {
        QJsonObject step {{u"id"_s, nextId++}, {u"content"_s, spec.content}, {u"isComplete"_s, spec.done}};
        step.insert(u"subtasks"_s, stepsJson(spec.children, nextId));
        list.append(step);
    }
    return list;
}

QJsonObject taskJson(const QList<StepSpec>& specs, const QJsonObject& extra = {})
{
    // Numbering restarts at 11 for each task, so a task built with the same specs keeps the same
    // step ids.
    qint64 nextId = 11;
    QJsonObject fields = extra;
    // Inserted after copying extra, so a subtasks key in extra is overwritten.
    fields.insert(u"subtasks"_s, stepsJson(specs, nextId));
    return v2Task(1, u"写周报"_s, fields);
}

// Steps named 第1步, 第2步, ...; the first `done` of them are complete, so plainSteps(3, 1) has only
// step 11 done.
QList<StepSpec> plainSteps(int count, int done = 0)
{
    QList<StepSpec> specs;
    for (int i = 0; i < count; ++i)
        specs.append({u"第%1步"_s.arg(i + 1), i < done});
    return specs;
}

// The focus screen over the logic harness, with every piece it borrows recorded.
struct Screen {
    // Member order matters: h is built first and destroyed last, and snacks also outlive the
    // controller, which holds the container by reference and the messenger by pointer.
    explicit Screen(const QJsonObject& task)
    {
        AppConfig config = AppConfig::fromBuild();
        config.serviceUrl = h.service.url().toString();
        h.container = std::make_unique<state::Container>(std::vector<state::Override> {
            sharedPreferencesProvider.overrideWithValue(h.preferences),
            clockProvider.overrideWithValue([this] { return h.now; }),
            randomProvider.overrideWithValue(std::make_shared<QRandomGenerator>(7)),
            appConfigProvider.overrideWithValue(config),
        });
        h.notifier(todosProvider)->replaceAll({Todo::fromJson(task)});
        FocusController::Ports ports {
            .confirm = [this](QString title, QString message, QString confirm, QString cancel) -> QCoro::Task<bool> {
                asked.append(QStringList {title, message, confirm, cancel});
                // Answers are used up in order. With none queued, the dialog is declined, so a
                // test that forgets to script an answer sees the cancel path.
                const bool answer = answers.empty() ? false : answers.front();
                if (!answers.empty())
                    answers.pop_front();
                co_return answer;
            },
            .showError = [this](const QString& title, const QString& text) { errors.append({title, text}); },
            .announce = [this](const QString& text) { announced.append(text); },
            .speak = [this](const QString& text) { spoken.append(text); },
            .stopSpeech = [this] { ++stops; },
            .presentAward = [this](const AwardResult& award) { awards.append(award); },
            .messenger = &snacks,
            .hapticMedium = [this] { ++haptics; },
            .reducedMotion = [this] { return reduced; },
            .timeScale = 0.05,
        };
        controller = std::make_unique<FocusController>(*h.container, 1, std::move(ports));
        // Must run after construction; the TTS test relies on it having already spoken the first
        // step.
        controller->_initSession();
    }

    FocusSessionState session() { return h.read(focusSessionProvider); }
    QString currentText() const
    {
        // Empty when there is no current step (victory or deleted task) or the step has no
        // content.
        return controller->currentStep() ? controller->currentStep()->content().value_or(QString()) : QString();
    }
    // The strike's animation and the service's answer are both over.
    void waitForStrike() { QTRY_VERIFY(!controller->attackLocked()); }

    LogicHarness h;
    std::deque<bool> answers;
    QList<QStringList> asked;
    QList<QStringList> errors;
    QStringList announced;
    QStringList spoken;
    int stops = 0;
    QList<AwardResult> awards;
    NeoSnackQueue snacks;
    int haptics = 0;
    bool reduced = false;
    std::unique_ptr<FocusController> controller;
};

} // namespace

Q_DECLARE_METATYPE(QList<StepSpec>)
Q_DECLARE_METATYPE(tandrel::testing::FakeReply)

class TestFocusScreen : public QObject {
    Q_OBJECT

private slots:
    // Redirects standard paths to test locations before each test, so stored preferences do not
    // touch real user data.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // One step gives the plain title and no segments; 2 to 12 steps give one segment per step; 13
    // falls back to a bar (0 segments). The title counts the first open step: plainSteps(3, 1)
    // reads 第 2 / 3 步.
    void statusPanel_data()
    {
        QTest::addColumn<QList<StepSpec>>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QString>("progressText");

        QTest::newRow("one step: no count, a bar") << plainSteps(1) << u"专注中"_s << 0 << u"0/1"_s;
        QTest::newRow("two steps") << plainSteps(2) << u"第 1 / 2 步"_s << 2 << u"0/2"_s;
        QTest::newRow("one of three done") << plainSteps(3, 1) << u"第 2 / 3 步"_s << 3 << u"1/3"_s;
        QTest::newRow("twelve steps: segments") << plainSteps(12, 4) << u"第 5 / 12 步"_s << 12 << u"4/12"_s;
        QTest::newRow("thirteen steps: a bar") << plainSteps(13) << u"第 1 / 13 步"_s << 0 << u"0/13"_s;
        // The whitespace-only leaf is dropped, leaving 准备, 找资料 and 写, with the first two done:
        // 2/3, and the current step is the third.
        QTest::newRow("children count, blank leaves do not")
            << QList<StepSpec> {{u"准备"_s, true, {{u"找资料"_s, true}, {u"  "_s}}}, {u"写"_s}}
            << u"第 3 / 3 步"_s << 3 << u"2/3"_s;
    }
    void statusPanel()
    {
        QFETCH(QList<StepSpec>, steps);
        Screen screen(taskJson(steps));
        QFETCH(QString, title);
        QCOMPARE(screen.controller->statusTitle(), title);
        QFETCH(int, segments);
        QCOMPARE(screen.controller->segmentCount(), segments);
        QFETCH(QString, progressText);
        QCOMPARE(screen.controller->progressText(), progressText);
        QCOMPARE(screen.controller->title(), u"写周报"_s);
    }

    // The face is the first emoji or 👾; when only the emoji is present, the name falls back to
    // 未知魔物.
    void monster_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("name");

        QTest::newRow("emoji and words") << u"🐉 写开头"_s << u"🐉"_s << u"写开头"_s;
        QTest::newRow("no emoji") << u"写开头"_s << u"👾"_s << u"写开头"_s;
        QTest::newRow("only an emoji") << u"🐉"_s << u"🐉"_s << u"未知魔物"_s;
    }
    void monster()
    {
        QFETCH(QString, text);
        Screen screen(taskJson({{text}}));
        QFETCH(QString, face);
        QCOMPARE(screen.controller->monsterFace(), face);
        QFETCH(QString, name);
        QCOMPARE(screen.controller->monsterName(), name);
    }

    // Offered only while more than one open step remains; in the last row, a and c are open, so it
    // is offered even though b between them is done.
    void skipIsOfferedBeforeTheLastOpenStep_data()
    {
        QTest::addColumn<QList<StepSpec>>("steps");
        QTest::addColumn<bool>("offered");

        QTest::newRow("two open") << plainSteps(2) << true;
        QTest::newRow("last one open") << plainSteps(2, 1) << false;
        QTest::newRow("single step") << plainSteps(1) << false;
        QTest::newRow("an open step after a done one") << QList<StepSpec> {{u"a"_s}, {u"b"_s, true}, {u"c"_s}} << true;
    }
    void skipIsOfferedBeforeTheLastOpenStep()
    {
        QFETCH(QList<StepSpec>, steps);
        Screen screen(taskJson(steps));
        QFETCH(bool, offered);
        QCOMPARE(screen.controller->canSkipRemaining(), offered);
    }

    // The struck monster collapses and the next one rises before the service has answered; the answer is
    // presented once the rise is over.
    void strikeShowsTheNextStepBeforeTheAnswer()
    {
        Screen screen(taskJson(plainSteps(2)));
        screen.h.service.on(completeStep(11), FakeReply::json(200, completion(taskJson(plainSteps(2, 1)), 3)));
        // Holding the reply keeps the request pending until release, so the test can look at the
        // screen between the rise and the answer.
        screen.h.service.hold(completeStep(11));
        // Moving the clock 30 s before the strike lets the test see the step timer restart at 0
        // while the total keeps the 30 s.
        screen.h.now = screen.h.now.addSecs(30);
        FocusController& c = *screen.controller;

        c.strike();
        QVERIFY(c.attackLocked());
        QVERIFY(c.strikeLoading());
        QVERIFY(c.slashing());
        QCOMPARE(c.slashCount(), 1);
        QCOMPARE(screen.haptics, 1);
        QCOMPARE(screen.currentText(), u"第1步"_s); // still the struck monster while it collapses

        QTRY_COMPARE(screen.currentText(), u"第2步"_s);
        QVERIFY(!c.slashing());
        QCOMPARE(c.progressText(), u"1/2"_s);
        QCOMPARE(screen.session().stepElapsed, 0us);
        QCOMPARE(screen.session().totalElapsed, std::chrono::microseconds(30s));
        QVERIFY(screen.session().running);
        // Still locked after the rise, because the held reply has not arrived yet.
        QVERIFY(c.attackLocked());

        QTRY_COMPARE(c.sequence(), 1.0);
        // Awards and announcements wait for the reply, even though the next step is already on
        // screen.
        QVERIFY(screen.awards.isEmpty());
        screen.h.service.release(completeStep(11));
        screen.waitForStrike();
        QCOMPARE(screen.awards.size(), 1);
        QCOMPARE(screen.announced, QStringList {u"已完成第 1 步，下一步：第2步"_s});
        QCOMPARE(screen.currentText(), u"第2步"_s);
        QVERIFY(screen.errors.isEmpty());
    }

    // With the only step struck, the victory view appears at once but stays busy until the held
    // reply is released.
    void strikingTheLastStepShowsTheVictoryBusyUntilAnswered()
    {
        Screen screen(taskJson(plainSteps(1)));
        screen.h.service.on(completeStep(11), FakeReply::json(200, completion(taskJson(plainSteps(1, 1)), 3)));
        screen.h.service.hold(completeStep(11));
        FocusController& c = *screen.controller;

        c.strike();
        QTRY_VERIFY(!c.hasCurrentStep());
        QVERIFY(c.victoryBusy());
        QCOMPARE(c.victoryAction(), u"领取奖励"_s);
        QCOMPARE(c.victoryLine(), u"领取奖励，完成「写周报」"_s);

        screen.h.service.release(completeStep(11));
        screen.waitForStrike();
        QVERIFY(!c.victoryBusy());
        QCOMPARE(screen.announced, QStringList {u"已完成第 1 步，全部步骤完成"_s});
    }

    // A refusal shows the service's own message; a dropped connection shows the generic network
    // message. Both are titled 完成失败.
    void failedStrikeBringsTheSameMonsterBack_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("text");

        QTest::newRow("refused") << FakeReply::json(409, v2Error(u"CONFLICT"_s, u"步骤已变更"_s)) << u"步骤已变更"_s;
        QTest::newRow("connection lost") << FakeReply::dropped() << u"请检查网络后重试"_s;
    }
    void failedStrikeBringsTheSameMonsterBack()
    {
        QFETCH(FakeReply, reply);
        Screen screen(taskJson(plainSteps(2)));
        screen.h.service.on(completeStep(11), reply);
        screen.h.now = screen.h.now.addSecs(30);

        screen.controller->strike();
        screen.waitForStrike();
        QFETCH(QString, text);
        QCOMPARE(screen.errors, (QList<QStringList> {{u"完成失败"_s, text}}));
        QCOMPARE(screen.currentText(), u"第1步"_s);
        QCOMPARE(screen.controller->progressText(), u"0/2"_s);
        QVERIFY(screen.awards.isEmpty());
        QVERIFY(screen.announced.isEmpty());
        // stepElapsed reads zero after the failure, although the clock moved 30 s before the
        // strike.
        QCOMPARE(screen.session().stepElapsed, 0us);
        // The struck monster fades back in fully.
        QTRY_COMPARE(screen.controller->monsterOpacity(), 1.0);
    }

    // The second strike comes while the first holds the lock and is ignored: one request, one
    // slash, and step 12 is never sent.
    void twoQuickStrikesStrikeOnce()
    {
        Screen screen(taskJson(plainSteps(3)));
        screen.h.service.on(completeStep(11), FakeReply::json(200, completion(taskJson(plainSteps(3, 1)), 3)));

        screen.controller->strike();
        screen.controller->strike();
        screen.waitForStrike();
        QCOMPARE(screen.h.service.countOf(completeStep(11)), 1);
        QCOMPARE(screen.h.service.countOf(completeStep(12)), 0);
        QCOMPARE(screen.controller->slashCount(), 1);
        QCOMPARE(screen.currentText(), u"第2步"_s);
    }

    // Slow motion stretches the strike's runs; a scale that is not positive is ignored.
    void slowMotionStretchesTheStrike()
    {
        Screen screen(taskJson(plainSteps(2)));
        screen.h.service.on(completeStep(11), FakeReply::json(200, completion(taskJson(plainSteps(2, 1)), 3)));
        QTRY_COMPARE(screen.controller->sequence(), 1.0);
        // Zero and negative scales are ignored; 400 is applied, so after 300 ms the sequence has
        // barely moved and step 1 is still shown.
        screen.controller->setBattleTimeScale(0);
        screen.controller->setBattleTimeScale(-1);
        screen.controller->setBattleTimeScale(400); // the collapse now takes minutes
        screen.controller->strike();
        QTest::qWait(300);
        QVERIFY(screen.controller->slashing());
        QVERIFY(screen.controller->sequence() < 0.01);
        QCOMPARE(screen.currentText(), u"第1步"_s);
    }

    void aStepWithoutIdIsNotStruck()
    {
        Screen screen(taskJson(plainSteps(1)));
        const Todo task = *findTodo(screen.h.read(todosProvider).todos, 1);
        // run drives the coroutine to its end. The step has no id, so the controller reports an
        // error, sends nothing and releases the lock.
        run([&]() -> QCoro::Task<void> {
            co_await screen.controller->_handleAttackAndComplete(task, Subtask({.content = u"新步骤"_s}));
        }());
        QCOMPARE(screen.errors, (QList<QStringList> {{u"无法完成"_s, u"步骤缺少编号，请返回重试"_s}}));
        QVERIFY(!screen.controller->attackLocked());
        QVERIFY(screen.h.service.requests().isEmpty());
    }

    // Reduced motion gives a 450 ms sequence with no slash and no haptic, yet still advances to
    // step 2 once answered.
    void reducedMotionShortensTheStrike()
    {
        Screen screen(taskJson(plainSteps(2)));
        screen.reduced = true;
        screen.h.service.on(completeStep(11), FakeReply::json(200, completion(taskJson(plainSteps(2, 1)), 3)));
        screen.controller->strike();
        QCOMPARE(screen.controller->sequenceDurationMs(), 450);
        QVERIFY(!screen.controller->slashing());
        QCOMPARE(screen.haptics, 0);
        screen.waitForStrike();
        QCOMPARE(screen.currentText(), u"第2步"_s);
    }

    // Rows: a declined confirm sends nothing; a confirmed skip sends the whole-task completion,
    // and on success one award is presented; a refusal or a dropped connection reports 跳过失败 with
    // the matching text.
    void skipRemaining_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("awards");
        QTest::addColumn<QList<QStringList>>("errors");

        const QJsonObject done = taskJson(plainSteps(3, 3), {{u"completedAt"_s, u"2026-03-08T16:10:00Z"_s}});
        QTest::newRow("cancelled") << false << FakeReply::json(200, completion(done, 5)) << false << 0
                                   << QList<QStringList> {};
        QTest::newRow("completed") << true << FakeReply::json(200, completion(done, 5)) << true << 1
                                   << QList<QStringList> {};
        QTest::newRow("refused") << true << FakeReply::json(400, v2Error(u"BAD"_s, u"任务已完成"_s)) << true << 0
                                 << QList<QStringList> {{u"跳过失败"_s, u"任务已完成"_s}};
        QTest::newRow("connection lost") << true << FakeReply::dropped() << true << 0
                                         << QList<QStringList> {{u"跳过失败"_s, u"请检查网络后重试"_s}};
    }
    void skipRemaining()
    {
        QFETCH(bool, confirmed);
        QFETCH(FakeReply, reply);
        Screen screen(taskJson(plainSteps(3)));
        screen.h.service.on(kCompleteTask, reply);
        screen.answers = {confirmed};
        screen.h.now = screen.h.now.addSecs(30);
        // Pausing stores the stopwatch figures in preferences, which the next line checks so the
        // later check of their removal means something.
        screen.controller->session()->pause();
        QVERIFY(screen.h.preferences->contains(focus_session_keys::totalMs));

        run(screen.controller->_handleSkipRemaining(*findTodo(screen.h.read(todosProvider).todos, 1)));
        QCOMPARE(screen.asked, (QList<QStringList> {{u"跳过剩余步骤？"_s, u"会直接完成整个任务，跳过的步骤不单独计分。"_s,
                                   u"跳过并完成"_s, u"继续做步骤"_s}}));
        QFETCH(bool, sent);
        QCOMPARE(screen.h.service.countOf(kCompleteTask) > 0, sent);
        QFETCH(int, awards);
        QCOMPARE(int(screen.awards.size()), awards);
        QFETCH(QList<QStringList>, errors);
        QCOMPARE(screen.errors, errors);
        QVERIFY(!screen.controller->attackLocked());
        // Only a completed task drops the stopwatch's stored figures.
        QCOMPARE(screen.h.preferences->contains(focus_session_keys::totalMs), screen.awards.isEmpty());
        if (!screen.awards.isEmpty()) {
            QVERIFY(!screen.controller->hasCurrentStep());
            QVERIFY(screen.controller->taskCompleted());
            QCOMPARE(screen.controller->victoryAction(), u"返回"_s);
            QCOMPARE(screen.controller->victoryLine(), u"「写周报」已经完成"_s);
        }
    }

    // The claim goes through the shared completion flow: the task is completed on the service, its award
    // presented and the screen closed; a refusal leaves the victory screen with the flow's own message.
    void claim_data()
    {
        addCompletionOutcomeRows(taskJson(plainSteps(2, 2), {{u"completedAt"_s, u"2026-03-08T16:10:00Z"_s}}));
    }
    void claim()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, completed);
        Screen screen(taskJson(plainSteps(2, 2)));
        // Points are set to 500 so the award's first field can be checked against a known balance.
        screen.h.notifier(pointsProvider)->set(500);
        screen.h.service.on(kCompleteTask, reply);
        screen.controller->session()->pause();
        QSignalSpy closing(screen.controller.get(), &FocusController::closeRequested);
        QVERIFY(!screen.controller->hasCurrentStep());
        QCOMPARE(screen.controller->victoryAction(), u"领取奖励"_s);

        screen.controller->victoryPressed();
        // Checked right after the call: the busy state is set before the request completes.
        QVERIFY(screen.controller->victoryBusy());
        QTRY_VERIFY(!screen.controller->victoryBusy());
        QVERIFY(screen.h.service.countOf(kCompleteTask) >= 1);
        QCOMPARE(closing.size(), completed ? 1 : 0);
        QCOMPARE(screen.awards.size(), completed ? 1 : 0);
        if (completed)
            QCOMPARE(screen.awards.first(), (AwardResult {500, 2000, 300, true, true}));
        QCOMPARE(screen.controller->taskCompleted(), completed);
        QCOMPARE(screen.h.preferences->contains(focus_session_keys::totalMs), !completed);
        QFETCH(QString, title);
        // An empty title in the row means the flow shows no snack; otherwise the snack's title,
        // message and tone must match the row.
        if (title.isEmpty()) {
            QVERIFY(!screen.snacks.current());
        } else {
            QVERIFY(screen.snacks.current());
            QCOMPARE(screen.snacks.current()->title(), title);
            QFETCH(QString, message);
            QCOMPARE(screen.snacks.current()->message(), message);
            QFETCH(int, tone);
            QCOMPARE(screen.snacks.current()->tone(), tone);
        }
        QVERIFY(screen.errors.isEmpty());
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("leaves") << true;
        QTest::newRow("stays") << false;
    }
    void leaving()
    {
        QFETCH(bool, confirmed);
        Screen screen(taskJson(plainSteps(2)));
        screen.answers = {confirmed};
        QVERIFY(screen.session().running);

        QCOMPARE(run(screen.controller->_requestLeave()), confirmed);
        QCOMPARE(screen.asked, (QList<QStringList> {{u"退出专注？"_s, u"计时会暂停；下次打开同一任务可继续。"_s, u"退出"_s,
                                   u"继续专注"_s}}));
        QCOMPARE(screen.session().running, !confirmed);
        QVERIFY(screen.h.preferences->contains(focus_session_keys::todoId));
    }

    void readsEachNewStepAloudOnce()
    {
        Screen screen(taskJson(plainSteps(2)));
        screen.h.service.on(completeStep(11), FakeReply::json(200, completion(taskJson(plainSteps(2, 1)), 3)));
        // _initSession already spoke the first step once.
        QCOMPARE(screen.spoken, QStringList {u"第1步"_s});

        // Turning speech off stops it once; turning it back on speaks the current step again.
        screen.controller->toggleTts();
        QCOMPARE(screen.stops, 1);
        screen.controller->toggleTts();
        QCOMPARE(screen.spoken, (QStringList {u"第1步"_s, u"第1步"_s}));

        screen.controller->strike();
        QTRY_COMPARE(screen.currentText(), u"第2步"_s);
        // No speech during the strike; the new step is spoken once, after the reply.
        QCOMPARE(screen.spoken.size(), 2); // not during the strike
        screen.waitForStrike();
        QCOMPARE(screen.spoken.last(), u"第2步"_s);
        QCOMPARE(screen.spoken.size(), 3);
    }

    // After the task disappears from the list, the controller still shows the title it had.
    void aDeletedTaskIsShownAsGone()
    {
        Screen screen(taskJson(plainSteps(2)));
        QVERIFY(screen.controller->taskExists());
        screen.h.notifier(todosProvider)->replaceAll({});
        QVERIFY(!screen.controller->taskExists());
        QVERIFY(!screen.controller->hasCurrentStep());
        QCOMPARE(screen.controller->title(), u"写周报"_s);
    }

    // v is the sequence position; striking picks the collapse phase over the rise. Reduced motion
    // keeps the face unsquashed and the rise at 0, changing only opacity.
    void battleFrames_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("striking");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("faceScaleY");
        QTest::addColumn<double>("rise");

        QTest::newRow("strike begins") << 0.0 << true << false << 1.0 << 1.0 << 0.0;
        QTest::newRow("collapsed") << 0.67 << true << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("collapsed, reduced: fades without squashing") << 0.67 << true << true << 0.0 << 1.0 << 0.0;
        QTest::newRow("rise begins") << 0.67 << false << false << 0.0 << 1.0 << 0.08;
        QTest::newRow("rise begins, reduced: no movement") << 0.67 << false << true << 0.0 << 1.0 << 0.0;
        QTest::newRow("risen") << 1.0 << false << false << 1.0 << 1.0 << 0.0;
    }
    void battleFrames()
    {
        QFETCH(double, v);
        QFETCH(bool, striking);
        QFETCH(bool, reduced);
        const BattleFrame frame = battleFrame(v, striking, reduced);
        QFETCH(double, opacity);
        QCOMPARE(frame.opacity, opacity);
        QFETCH(double, faceScaleY);
        QCOMPARE(frame.faceScaleY, faceScaleY);
        QFETCH(double, rise);
        QCOMPARE(frame.riseFraction, rise);
    }

    void theHitShakesAndFlushesOnlyInItsWindow()
    {
        QCOMPARE(battleFrame(0.14, true, false).tintOpacity, 0.0);
        QCOMPARE(battleFrame(0.44, true, false).tintOpacity, 0.0);
        double strongest = 0;
        double widestShake = 0;
        double reducedShake = 0;
        // Samples the hit window in steps of 0.003: the tint is 0 at both ends and peaks between
        // 0.44 and 0.45. The shake peaks between 5.9 and 6 and is 0 under reduced motion, while
        // the tint remains under reduced motion.
        for (double v = 0.14; v <= 0.44; v += 0.003) {
            strongest = std::max(strongest, battleFrame(v, true, false).tintOpacity);
            widestShake = std::max(widestShake, std::abs(battleFrame(v, true, false).shakeX));
            reducedShake = std::max(reducedShake, std::abs(battleFrame(v, true, true).shakeX));
        }
        QVERIFY(strongest > 0.44 && strongest <= 0.45);
        QVERIFY(widestShake > 5.9 && widestShake <= 6);
        QCOMPARE(reducedShake, 0.0);
        QVERIFY(battleFrame(0.29, true, true).tintOpacity > 0);
        QCOMPARE(battleFrame(0.29, true, false).slashProgress, 1.0);
        QVERIFY(battleFrame(0.1, true, false).slashProgress > 0.5);
    }

    void slashGeometry()
    {
        // From these draws: centre (0.5, 0.4), a vertical angle (π/2), hue 0.5 and full alpha.
        const Slash slash = Slash::fromDraws(0.5, 0, 0.25, 0.5);
        QCOMPARE(slash.centre, QPointF(0.5, 0.4));
        QCOMPARE(slash.angle, std::numbers::pi / 2);
        QCOMPARE(slash.color.hslHueF(), 0.5f);
        QCOMPARE(slash.color.alphaF(), 1.0f);

        const QSizeF box(200, 100);
        // The line is null at progress 0 and 1, so nothing is drawn outside the stroke.
        QVERIFY(slash.line(box, 0).isNull());
        QVERIFY(slash.line(box, 1).isNull());
        const QLineF half = slash.line(box, 0.5);
        // At progress 0.5 the end point is the centre scaled to the box: (0.5 × 200, 0.4 × 100) =
        // (100, 40).
        QVERIFY(std::abs(half.p2().x() - 100) < 1e-9 && std::abs(half.p2().y() - 40) < 1e-9);
        QVERIFY(half.p1().y() < -900); // starts far outside the box
        // The envelope is 1 at 0.5 and 0.5 at both quarters.
        QCOMPARE(Slash::envelope(0.5), 1.0);
        QCOMPARE(Slash::envelope(0.25), 0.5);
        QCOMPARE(Slash::envelope(0.75), 0.5);
    }

    // Space may pause only when nothing or a plain item has focus; a TextInput, anything inside
    // one, and any item with activeFocusOnTab keep the key.
    void spaceStandsAsideForFieldsAndControls_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("pauses");

        QTest::newRow("nothing focused") << QString() << true;
        QTest::newRow("the page") << u"page"_s << true;
        QTest::newRow("a text field") << u"field"_s << false;
        QTest::newRow("inside a text field") << u"inField"_s << false;
        QTest::newRow("a focusable control") << u"control"_s << false;
    }
    void spaceStandsAsideForFieldsAndControls()
    {
        QFETCH(QString, focused);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Item {
                objectName: "page"
                TextInput { objectName: "field"; Item { objectName: "inField" } }
                Item { objectName: "control"; activeFocusOnTab: true }
            })", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* page = qobject_cast<QQuickItem*>(root.get());
        // An empty tag means no focused item (nullptr); page is the root itself; the others are
        // found by objectName.
        QQuickItem* item = focused.isEmpty() ? nullptr
            : focused == u"page"_s ? page : page->findChild<QQuickItem*>(focused);
        QVERIFY(focused.isEmpty() || item != nullptr);
        QFETCH(bool, pauses);
        QCOMPARE(FocusController::spaceMayPause(item), pauses);
    }
};

QTEST_MAIN(TestFocusScreen)
#include "tst_focus_screen.moc"
