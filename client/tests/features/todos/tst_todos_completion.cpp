#include "core/http_client.h"
#include "data/repositories/v2_repository.h"
#include "features/settings/application/settings_notifier.h"
#include "features/todos/application/award_points.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"

#include "logic_harness.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Routes are matched as "METHOD path"; task 1 and subtask 7 are the ids that task() below gives.
const QString kSetFocus = u"POST /FocusItem/setfocus"_s;
const QString kAddPoints = u"POST /Reward/points"_s;
const QString kCompleteTask = u"POST /api/v2/tasks/1/complete"_s;
const QString kCompleteStep = u"POST /api/v2/tasks/1/subtasks/7/complete"_s;

// Every task built here has level 4, index 2 and steps 7 and 8, so the completion routes above
// always address a step that exists.
Todo task(qint64 id, const QString& name)
{
    return Todo({.name = name, .id = id, .content = u""_s, .level = 4,
        .subtasks = QList<Subtask>{Subtask({.id = 7, .content = u"第一步"_s}), Subtask({.id = 8, .content = u"第二步"_s})},
        .status = 0, .index = 2, .color = u"4294967295"_s});
}

// Adding completedAt to a v2 task marks it as finished; the step tests count its presence as the
// whole task being done.
QJsonObject done(QJsonObject v2)
{
    v2.insert(u"completedAt"_s, u"2026-03-09T00:10:00+08:00"_s);
    return v2;
}

// Builds a completion's reason list with one entry per name, each with delta 5. The balances
// asserted below follow the completion's own point count, not these deltas.
QJsonArray reasons(std::initializer_list<const char*> names)
{
    QJsonArray out;
    for (const char* name : names)
        out.append(QJsonObject{{u"delta"_s, 5}, {u"reason"_s, QString::fromUtf8(name)}});
    return out;
}

} // namespace

class TestTodosCompletion : public QObject {
    Q_OBJECT

private slots:
    // The staged rename has to reach the service before the completion. The test expects the
    // PATCH, then the complete call, then a setfocus with body -1, which ends the focus on the
    // finished task.
    void completingATaskSendsItsStagedChangeFirst()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo a = task(1, u"写周报"_s);
        const Todo edited = a.copyWith({.name = u"写月报"_s});
        todos->replaceAll({a, task(2, u"买菜"_s)});
        h.notifier(focusTodoProvider)->setState(a);
        h.notifier(pointsProvider)->set(500);
        // The rename is only staged, so no request goes out until completeTodo is called with the
        // edited task.
        todos->stageUpdate(a, edited);
        h.service.on(u"PATCH /api/v2/tasks/1"_s, FakeReply::json(200, v2Task(1, u"写月报"_s)));
        h.service.on(kCompleteTask, FakeReply::json(200, completion(done(v2Task(1, u"写月报"_s)), 37, reasons({"task"}))));
        h.service.on(kSetFocus, FakeReply::empty(200));

        const CompleteTodoResult result = run(todos->completeTodo(edited));

        QCOMPARE(h.service.routes(), (QStringList{u"PATCH /api/v2/tasks/1"_s, kCompleteTask, kSetFocus}));
        QCOMPARE(h.service.requestsTo(kSetFocus).first().body, QByteArray("-1"));
        // The completion reports 37, which the points provider holds as 3700; the balance before
        // was 500.
        QCOMPARE(result.award, (AwardResult{500, 3700, 300, true, true}));
        QCOMPARE(h.read(pointsProvider), 3700); // 37 whole points
        QVERIFY(!h.read(focusTodoProvider));
        const Todo shown = *findTodo(h.read(todosProvider).todos, 1);
        QVERIFY(shown.completeTime());
        QCOMPARE(shown.name(), u"写月报"_s);
        QCOMPARE(shown.level(), 4); // kept from the local version
        QCOMPARE(shown.color(), u"4294967295"_s);
    }

    // taskCompleted is true when the reasons include "task" or the answer carries completedAt.
    // focusKept is false only when completedAt is present. The confetti column is written to the
    // settings and expected back as the award's last field.
    void completingAStep_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("taskCompleted");
        QTest::addColumn<bool>("focusKept");
        QTest::addColumn<bool>("confetti");
        const QJsonObject open = v2Task(1, u"写周报"_s);
        QTest::newRow("one step") << completion(open, 12, reasons({"subtask"})) << false << true << true;
        QTest::newRow("last step with a task reason") << completion(open, 12, reasons({"subtask", "task"})) << true
                                                      << true << true;
        QTest::newRow("last step with a completion time") << completion(done(open), 12, reasons({"subtask"}))
                                                          << true << false << true;
        QTest::newRow("confetti switched off") << completion(open, 12, reasons({"subtask"})) << false << true
                                               << false;
    }

    void completingAStep()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, taskCompleted);
        QFETCH(bool, focusKept);
        QFETCH(bool, confetti);
        LogicHarness h;
        // The award's last field follows this setting, as the expected AwardResult below shows.
        h.notifier(settingsProvider)->setConfettiEnabled(confetti);
        auto todos = h.notifier(todosProvider);
        const Todo a = task(1, u"写周报"_s);
        todos->replaceAll({a});
        h.notifier(focusTodoProvider)->setState(a);
        h.notifier(pointsProvider)->set(250);
        h.service.on(kCompleteStep, FakeReply::json(200, answer));

        const CompleteTodoResult result = run(todos->completeSubtaskV2(a, 7));
        // 12 points in the answer become a balance of 1200, up from 250; the fourth field follows
        // taskCompleted.
        QCOMPARE(result.award, (AwardResult{250, 1200, 100, taskCompleted, confetti}));
        QCOMPARE(h.read(pointsProvider), 1200);
        QCOMPARE(h.read(focusTodoProvider).has_value(), focusKept);
        if (focusKept)
            QCOMPARE(h.read(focusTodoProvider)->level(), 4);
        QCOMPARE(h.service.routes(), QStringList{kCompleteStep}); // no focus request for a step
    }

    // With a 409 the code comes from the v2 error body. A 502 with no body is reported as
    // "HTTP_502". A dropped connection has no code and surfaces as an HttpError.
    void aRefusedCompletionChangesNothing_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("code"); // empty: a transport error
        QTest::newRow("already completed") << FakeReply::json(409, v2Error(u"TASK_ALREADY_COMPLETED"_s, u"已经完成了"_s))
                                           << u"TASK_ALREADY_COMPLETED"_s;
        QTest::newRow("bad gateway") << FakeReply::empty(502) << u"HTTP_502"_s;
        QTest::newRow("no connection") << FakeReply::dropped() << QString();
    }

    // Whatever the failure, points, list, focus and the absence of any setfocus request must all
    // match the state from before the call.
    void aRefusedCompletionChangesNothing()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, code);
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo a = task(1, u"写周报"_s);
        todos->replaceAll({a});
        h.notifier(focusTodoProvider)->setState(a);
        h.notifier(pointsProvider)->set(500);
        h.service.on(kCompleteTask, reply);

        const Caught<CompleteTodoResult> caught = runCatching(todos->completeTodo(a));
        QVERIFY(caught.error);
        if (code.isEmpty())
            QVERIFY(caught.errorAs<HttpError>());
        else
            QCOMPARE(caught.errorAs<V2ApiException>()->code(), code);
        QCOMPARE(h.read(pointsProvider), 500);
        QCOMPARE(h.read(todosProvider).todos, QList<Todo>{a});
        QCOMPARE(h.read(focusTodoProvider), a);
        QCOMPARE(h.service.countOf(kSetFocus), 0);
    }

    // A task without an id fails with NO_ID before any request is made. The whole-task and step
    // paths give different messages.
    void aTaskWithoutIdCannotBeCompleted()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo unsaved({.name = u"新任务"_s});
        const auto whole = runCatching(todos->completeTodo(unsaved)).errorAs<V2ApiException>();
        QCOMPARE(whole->code(), u"NO_ID"_s);
        QCOMPARE(whole->message(), u"任务尚未保存，无法完成"_s);
        const auto step = runCatching(todos->completeSubtaskV2(unsaved, 7)).errorAs<V2ApiException>();
        QCOMPARE(step->code(), u"NO_ID"_s);
        QCOMPARE(step->message(), u"任务尚未保存"_s);
        QCOMPARE(h.service.requests().size(), 0);
    }

    // The third row gets a 500, so setFocus returns false, yet the focus is still set locally, as
    // the row name says.
    void setFocus_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("first focus gets a start time") << false << FakeReply::empty(200) << true;
        QTest::newRow("a start time is kept") << true << FakeReply::empty(200) << true;
        QTest::newRow("refused: the local mark stays") << false << FakeReply::empty(500) << false;
    }

    void setFocus()
    {
        QFETCH(bool, started);
        QFETCH(FakeReply, reply);
        QFETCH(bool, ok);
        LogicHarness h;
        const QDateTime earlier(QDate(2026, 3, 1), QTime(9, 0));
        Todo a = task(1, u"写周报"_s);
        if (started)
            a = a.copyWith({.startTime = earlier});
        // Task 2 comes first in the list, so the focus must be found by id, not by position.
        h.notifier(todosProvider)->replaceAll({task(2, u"买菜"_s), a});
        h.service.on(kSetFocus, reply);

        QCOMPARE(run(h.notifier(focusTodoProvider)->setFocus(1)), ok);
        // The setfocus body is just the task id.
        QCOMPARE(h.service.requests().first().body, QByteArray("1"));
        const std::optional<Todo> focus = h.read(focusTodoProvider);
        QCOMPARE(focus->id(), 1);
        // A task that already has a start time keeps it; otherwise the expected start is the
        // harness clock minus eight hours.
        const QDateTime expected = started ? earlier : h.now.addSecs(-8 * 3600);
        const std::optional<QDateTime> shownStart = findTodo(h.read(todosProvider).todos, 1)->startTime();
        // On failure neither the focus copy nor the list entry gets a start time.
        if (ok) {
            QCOMPARE(focus->startTime(), expected);
            QCOMPARE(shownStart, expected);
        } else {
            QVERIFY(!focus->startTime());
            QVERIFY(!shownStart);
        }
    }

    // The granted reply is the raw text " 5000 ", with spaces, and it must be read as the new
    // balance 5000. Refused and dropped replies leave 300.
    void awards_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<qint64>("after");
        QTest::newRow("granted") << FakeReply::raw(200, " 5000 ") << qint64(5000);
        QTest::newRow("refused") << FakeReply::empty(500) << qint64(300);
        QTest::newRow("no connection") << FakeReply::dropped() << qint64(300);
    }

    void awards()
    {
        QFETCH(FakeReply, reply);
        QFETCH(qint64, after);
        LogicHarness h;
        // With confetti off the award's last field is false in every row.
        h.notifier(settingsProvider)->setConfettiEnabled(false);
        h.notifier(pointsProvider)->set(300);
        h.service.on(kAddPoints, reply);

        const AwardResult award = run(awardFromWidget(*h.container));
        QCOMPARE(award, (AwardResult{300, after, 300, false, false}));
        QCOMPARE(h.read(pointsProvider), after);
        // The request body is a single JSON integer, and only its range, 1 to 1000, is checked.
        const qint64 amount = h.service.requestsTo(kAddPoints).first().json().toInteger();
        QVERIFY2(amount >= 1 && amount <= 1000, qPrintable(QString::number(amount)));
    }

    // The reply is held while the balance moves from 300 to 900. The failed award reports 300, the
    // balance it started from, and it must not write that back over 900.
    void aFailedAwardLeavesABalanceThatMovedMeanwhile()
    {
        LogicHarness h;
        h.notifier(pointsProvider)->set(300);
        h.service.on(kAddPoints, FakeReply::empty(500));
        h.service.hold(kAddPoints);
        auto award = awardFromWidget(*h.container);
        QTRY_COMPARE(h.service.waiting(kAddPoints), 1);
        h.notifier(pointsProvider)->set(900); // a completion answered meanwhile
        h.service.release(kAddPoints);
        QCOMPARE(run(std::move(award)).pointsAfter, 300);
        QCOMPARE(h.read(pointsProvider), 900);
    }
};

// No window is created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTodosCompletion)
#include "tst_todos_completion.moc"
