#include "features/todos/application/ai_processing_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/detail/todo_award.h"
#include "features/todos/presentation/detail/todo_detail_controller.h"
#include "features/todos/presentation/detail/todo_step_model.h"

#include "completion_rows.h"
#include "logic_harness.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Route keys are method plus path, as the fake service's on, countOf and requestsTo match them.
// All refer to task id 1, the id DetailFixture shows.
const QString kPatch = u"PATCH /api/v2/tasks/1"_s;
const QString kCompleteTask = u"POST /api/v2/tasks/1/complete"_s;
const QString kSetFocus = u"POST /FocusItem/setfocus"_s;
const QString kDecompose = u"POST /api/v2/ai/decompose"_s;

// The step id in this route is the one the controller must use. In the "step numbered by saving"
// row it is 11, the first id that storedTask assigns.
QString completeStep(qint64 stepId)
{
    return u"POST /api/v2/tasks/1/subtasks/%1/complete"_s.arg(stepId);
}

// Steps named by their letters; `done` marks the completed ones, ids count from `firstId` (0: none).
QList<Subtask> steps(const QString& letters, const QString& done = {}, qint64 firstId = 0)
{
    QList<Subtask> out;
    for (const QChar letter : letters) {
        // A firstId of 0 leaves every id empty, which models steps not yet saved. Otherwise ids
        // run on from firstId in order, so steps("ABC", {}, 5) gives ids 5, 6 and 7.
        const std::optional<qint64> id = firstId ? std::optional<qint64>(firstId + out.size()) : std::nullopt;
        out.append(Subtask({.id = id, .content = QString(letter), .isComplete = done.contains(letter)}));
    }
    return out;
}

// The notes carry surrounding spaces so the detail test can check that notes come back trimmed.
// The color is a decimal ARGB string equal to 0xFFFF0000, which is compared against a QColor.
Todo task(const QList<Subtask>& list, std::optional<qint64> id = 1)
{
    return Todo({.name = u"写周报"_s, .id = id, .content = u"  周五前交  "_s, .level = 2, .subtasks = list,
        .status = 0, .color = u"4294901760"_s});
}

// Joins the step contents so step lists compare as short strings. A missing list or a missing
// content counts as empty.
QString letters(const std::optional<QList<Subtask>>& list)
{
    QString out;
    for (const Subtask& step : list.value_or(QList<Subtask>()))
        out += step.content().value_or(QString());
    return out;
}

// Builds the JSON of a saved task: one incomplete step per letter, with ids 11, 12, … only when
// withIds is set, so "AB" gets 11 and 12. Fields in extra are kept, but subtasks is always
// overwritten.
QJsonObject storedTask(const QString& contents, bool withIds, const QJsonObject& extra = {})
{
    QJsonArray list;
    for (const QChar letter : contents) {
        QJsonObject step {{u"content"_s, QString(letter)}, {u"isComplete"_s, false}};
        if (withIds)
            step.insert(u"id"_s, 11 + list.size());
        list.append(step);
    }
    QJsonObject fields = extra;
    fields.insert(u"subtasks"_s, list);
    return v2Task(1, u"写周报"_s, fields);
}

// Each piece becomes one server-sent event line holding a compact JSON object under key t,
// followed by a blank line, and a final [DONE] event closes the stream. theBreakdown expects
// streamText to be the pieces joined.
FakeReply aiAnswer(const QStringList& pieces)
{
    QByteArray body;
    for (const QString& piece : pieces)
        body += "data: " + QJsonDocument(QJsonObject {{u"t"_s, piece}}).toJson(QJsonDocument::Compact) + "\n\n";
    return FakeReply::raw(200, body + "data: [DONE]\n\n");
}

// Confirmation port: records the question's title and finishes at once with the given answer.
QCoro::Task<bool> answer(QStringList* asked, QString title, bool value)
{
    asked->append(title);
    co_return value;
}

// A detail controller on a harness whose list holds `todos`, showing task 1, with its own snack host and
// recorders for the confirmation question and the awards.
struct DetailFixture {
    LogicHarness h;
    NeoSnackQueue snacks;
    QStringList asked;
    // Read each time a question is asked rather than when the port is built, so a test may change
    // it after construction, as openStepsAreConfirmedFirst does.
    bool confirmAnswer = true;
    QList<AwardResult> awards;
    // Held in a unique_ptr so a test can destroy the controller while one of its coroutines is
    // still pending. Being declared last, it is also destroyed before the recorders its ports
    // capture.
    std::unique_ptr<TodoDetailController> detail;

    explicit DetailFixture(const QList<Todo>& todos)
    {
        // The list is filled before the controller exists, so setTodoId finds task 1 already
        // there.
        h.notifier(todosProvider)->replaceAll(todos);
        TodoDetailController::Ports ports;
        // Both lambdas capture this, so the fixture must outlive the controller.
        ports.confirm = [this](QString title, QString) { return answer(&asked, std::move(title), confirmAnswer); };
        ports.presentAward = [this](const AwardResult& award) { awards.append(award); };
        detail = std::make_unique<TodoDetailController>(*h.container, &snacks, ports);
        detail->setTodoId(1);
    }

    // Dereferences without a check, so it is valid only while the list holds task 1.
    Todo shown() { return *findTodo(h.read(todosProvider).todos, 1); }
};

// Records each award effect as a string in call order, so presentingAnAward can compare the whole
// sequence. It also keeps the last confetti burst so its tick count can be checked.
struct AwardCalls {
    QStringList calls;
    std::optional<ConfettiBurst> burst;

    AwardEffects effects()
    {
        // The callbacks are given in the order AwardEffects takes them: points from before to
        // after, the explosion, the confetti burst, and a sound chosen by whether the whole task
        // was completed.
        return {[this](qint64 before, qint64 after) { calls.append(u"points %1→%2"_s.arg(before).arg(after)); },
            [this] { calls.append(u"boom"_s); },
            [this](const ConfettiBurst& b) {
                calls.append(u"confetti"_s);
                burst = b;
            },
            [this](bool taskCompleted) { calls.append(taskCompleted ? u"task sound"_s : u"step sound"_s); }};
    }
};

// Stands in for a confetti layer of a screen.
class FakeLayer : public QObject {
    Q_OBJECT

public:
    QVariantList bursts;
    // Q_INVOKABLE so ConfettiHost can call burst by name. The settings of each call are kept for
    // inspection.
    Q_INVOKABLE void burst(const QVariant& settings) { bursts.append(settings); }
};

} // namespace

class TestTodoDetail : public QObject {
    Q_OBJECT

private slots:
    // The rows show that organising needs at least two steps, and that zero steps give progress 0
    // and allDone false rather than dividing by zero. For the first row, progress is 1 done out of
    // 3, giving 1/3.
    void showsTheTaskAsTheListHoldsIt_data()
    {
        QTest::addColumn<QList<Subtask>>("list");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("canOrganise");
        QTest::addColumn<bool>("allDone");
        QTest::newRow("one of three done") << steps(u"ABC"_s, u"B"_s) << 1 << 3 << 1.0 / 3 << true << false;
        QTest::newRow("a single step") << steps(u"A"_s) << 0 << 1 << 0.0 << false << false;
        QTest::newRow("no steps") << QList<Subtask>() << 0 << 0 << 0.0 << false << false;
        QTest::newRow("all done") << steps(u"AB"_s, u"AB"_s) << 2 << 2 << 1.0 << true << true;
    }

    void showsTheTaskAsTheListHoldsIt()
    {
        QFETCH(QList<Subtask>, list);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(double, progress);
        QFETCH(bool, canOrganise);
        QFETCH(bool, allDone);
        DetailFixture f({task(list)});
        // From here on, the tester checks the step model on every change and reports failures
        // through QtTest.
        QAbstractItemModelTester tester(f.detail->steps(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        QVERIFY(f.detail->exists());
        QCOMPARE(f.detail->name(), u"写周报"_s);
        QCOMPARE(f.detail->notes(), u"周五前交"_s);
        QCOMPARE(f.detail->color(), QColor::fromRgba(0xFFFF0000));
        QCOMPARE(f.detail->doneSteps(), done);
        QCOMPARE(f.detail->totalSteps(), total);
        QCOMPARE(f.detail->progress(), progress);
        QCOMPARE(f.detail->canOrganise(), canOrganise);
        QCOMPARE(f.detail->allDone(), allDone);

        // Turning organising on takes effect only when canOrganise holds, so selecting must mirror
        // it.
        f.detail->toggleOrganising();
        QCOMPARE(f.detail->selecting(), canOrganise);

        QSignalSpy changed(f.detail.get(), &TodoDetailController::todoChanged);
        f.h.notifier(todosProvider)->replaceAll({});
        QCOMPARE(changed.size(), 1);
        QVERIFY(!f.detail->exists());
        QCOMPARE(f.detail->steps()->count(), 0);
    }

    void stepRowsChangeFineGrained()
    {
        // Giving the steps ids 1 to 4 lets the model compare old and new rows instead of
        // resetting.
        DetailFixture f({task(steps(u"ABCD"_s, {}, 1))});
        TodoStepModel* model = f.detail->steps();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy dataChanged(model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

        // Ticking C changes that row's data only.
        f.h.notifier(todosProvider)->replaceAll({task(steps(u"ABCD"_s, u"C"_s, 1))});
        // Only row 2, the C step, may report a change, with no rows removed or inserted.
        QCOMPARE(dataChanged.size(), 1);
        QCOMPARE(dataChanged.first().at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(removed.size() + inserted.size(), 0);
        QCOMPARE(model->data(model->index(2), TodoStepModel::IsCompleteRole), QVariant(true));

        // A step renamed: it and the rows after it are fresh; the rows before keep their identity.
        f.h.notifier(todosProvider)->replaceAll({task(steps(u"ABXD"_s, u"C"_s, 1))});
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 2);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model->data(model->index(2), TodoStepModel::KeyRole), QVariant(u"2:X"_s));

        // Selection is reported as one dataChanged on the toggled row. The spy is cleared first so
        // the toggle of organising is not counted.
        f.detail->toggleOrganising();
        dataChanged.clear();
        f.detail->toggleSelected(1);
        QCOMPARE(dataChanged.size(), 1);
        QCOMPARE(model->data(model->index(1), TodoStepModel::SelectedRole), QVariant(true));
        QCOMPARE(f.detail->selectedCount(), 1);
    }

    void anotherTaskResetsThePaneState()
    {
        // Task 2's steps start at id 5, so they differ from task 1's ids.
        DetailFixture f({task(steps(u"AB"_s, {}, 1)), task(steps(u"CD"_s, {}, 5), 2)});
        // A 500 from the decompose route makes the breakdown fail and sets aiFailed, which the
        // switch below must clear.
        f.h.service.on(kDecompose, FakeReply::empty(500));
        f.detail->toggleOrganising();
        f.detail->toggleSelected(0);
        run(f.detail->_decompose());
        QVERIFY(f.detail->aiFailed());

        // Switching tasks must drop organising, the selection and the AI failure, and reload the
        // steps from the new task.
        f.detail->setTodoId(2);
        QVERIFY(!f.detail->organising());
        QCOMPARE(f.detail->selectedCount(), 0);
        QVERIFY(!f.detail->aiFailed());
        QCOMPARE(letters(f.detail->steps()->steps()), u"CD"_s);
    }

    void completingTheTask_data()
    {
        // The reply, completed, title, message and tone columns come from
        // addCompletionOutcomeRows, which is fed this completed server task.
        QJsonObject done = v2Task(1, u"写周报"_s);
        done.insert(u"completedAt"_s, u"2026-03-09T00:10:00+08:00"_s);
        addCompletionOutcomeRows(done);
    }

    void completingTheTask()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, completed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, tone);
        // Every step is done, so no question is asked. Points start at 500 so the award's before
        // value can be checked.
        DetailFixture f({task(steps(u"AB"_s, u"AB"_s, 1))});
        f.h.notifier(pointsProvider)->set(500);
        f.h.service.on(kCompleteTask, reply);
        f.h.service.on(kSetFocus, FakeReply::empty(200));
        // With close-on-complete set, a successful completion must emit closeRequested exactly
        // once, and a failed one not at all.
        f.detail->setCloseOnComplete(true);
        QSignalSpy closed(f.detail.get(), &TodoDetailController::closeRequested);

        QCOMPARE(run(f.detail->_completeTask()), completed);

        QVERIFY(f.asked.isEmpty()); // every step done: no question
        QVERIFY(f.h.service.countOf(kCompleteTask) >= 1); // a dropped connection is tried twice by Qt
        QCOMPARE(closed.size(), completed ? 1 : 0);
        QCOMPARE(f.awards.size(), completed ? 1 : 0);
        if (completed)
            QCOMPARE(f.awards.first(), (AwardResult {500, 2000, 300, true, true}));
        QCOMPARE(f.shown().completeTime().has_value(), completed);
        // The completing flag must fall back after both success and failure.
        QVERIFY(!f.detail->completing());
        if (title.isEmpty()) {
            QVERIFY(!f.snacks.current());
        } else {
            QVERIFY(f.snacks.current());
            QCOMPARE(f.snacks.current()->title(), title);
            QCOMPARE(f.snacks.current()->message(), message);
            QCOMPARE(f.snacks.current()->tone(), tone);
        }
    }

    void openStepsAreConfirmedFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("继续做步骤") << false;
        QTest::newRow("直接完成") << true;
    }

    void openStepsAreConfirmedFirst()
    {
        QFETCH(bool, confirm);
        // With B done out of ABC, two steps are open, which the question's title must count.
        DetailFixture f({task(steps(u"ABC"_s, u"B"_s, 1))});
        f.confirmAnswer = confirm;
        QJsonObject done = v2Task(1, u"写周报"_s);
        done.insert(u"completedAt"_s, u"2026-03-09T00:10:00+08:00"_s);
        f.h.service.on(kCompleteTask, FakeReply::json(200, completion(done, 20)));
        f.h.service.on(kSetFocus, FakeReply::empty(200));
        // Snapshot used to prove that declining leaves the task as it was.
        const Todo before = f.shown();

        QCOMPARE(run(f.detail->_completeTask()), confirm);

        QCOMPARE(f.asked, QStringList {u"还有 2 个步骤没做完"_s});
        // Declining sends no completion request; accepting sends exactly one.
        QCOMPARE(f.h.service.countOf(kCompleteTask), confirm ? 1 : 0);
        if (!confirm)
            QCOMPARE(f.shown(), before);
    }

    void aSecondPressWhileCompletingDoesNothing()
    {
        DetailFixture f({task(steps(u"A"_s, u"A"_s, 1))});
        // hold keeps the reply pending, so the first completion stays in flight. The 502 makes it
        // fail once released.
        f.h.service.on(kCompleteTask, FakeReply::empty(502));
        f.h.service.hold(kCompleteTask);
        auto first = f.detail->_completeTask();
        // Waits until the request is actually queued, so the second press really lands while
        // completing.
        QTRY_COMPARE(f.h.service.waiting(kCompleteTask), 1);
        QVERIFY(f.detail->completing());

        // A second press while completing returns false at once and sends nothing, so the route is
        // counted only once below.
        QCOMPARE(run(f.detail->_completeTask()), false);

        f.h.service.release(kCompleteTask);
        QCOMPARE(run(std::move(first)), false);
        QCOMPARE(f.h.service.countOf(kCompleteTask), 1);
        QVERIFY(!f.detail->completing());
    }

    // Steps without an id must first be saved by PATCH. The completion then uses the id from the
    // saved reply, 11. If the save fails or the reply still has no ids, no completion is sent and
    // no award is given.
    void tickingAnOpenStep_data()
    {
        QTest::addColumn<bool>("withIds");
        QTest::addColumn<FakeReply>("patch"); // the answer to saving a task whose step has no id
        QTest::addColumn<FakeReply>("complete");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<bool>("awarded");
        QTest::addColumn<QString>("snack");
        const FakeReply stepDone = FakeReply::json(200, completion(storedTask(u"AB"_s, true), 3));
        QTest::newRow("step with an id") << true << FakeReply::empty(500) << stepDone
                                         << QStringList {completeStep(1)} << true << QString();
        QTest::newRow("step numbered by saving") << false << FakeReply::json(200, storedTask(u"AB"_s, true))
                                                 << stepDone << QStringList {kPatch, completeStep(11)} << true
                                                 << QString();
        QTest::newRow("saved still without id") << false << FakeReply::json(200, storedTask(u"AB"_s, false))
                                                << stepDone << QStringList {kPatch} << false << QString();
        QTest::newRow("save refused") << false << FakeReply::empty(500) << stepDone << QStringList {kPatch}
                                      << false << QString();
        // A dropped completion connection must yield a failure snack with the network message, and
        // no award.
        QTest::newRow("completion fails") << true << FakeReply::empty(500) << FakeReply::dropped()
                                          << QStringList {completeStep(1)} << false << u"完成失败"_s;
    }

    void tickingAnOpenStep()
    {
        QFETCH(bool, withIds);
        QFETCH(FakeReply, patch);
        QFETCH(FakeReply, complete);
        QFETCH(QStringList, routes);
        QFETCH(bool, awarded);
        QFETCH(QString, snack);
        // A firstId of 0 when withIds is false gives steps with no id at all.
        DetailFixture f({task(steps(u"AB"_s, {}, withIds ? 1 : 0))});
        f.h.service.on(kPatch, patch);
        // Both possible completion routes are scripted, so a wrong step id shows up in the route
        // list rather than as a missing reply.
        f.h.service.on(completeStep(1), complete);
        f.h.service.on(completeStep(11), complete);

        run(f.detail->_toggle(0));

        QStringList sent = f.h.service.routes();
        sent.removeDuplicates(); // Qt sends once more over a dropped connection
        QCOMPARE(sent, routes);
        QCOMPARE(f.awards.size(), awarded ? 1 : 0);
        if (awarded)
            QCOMPARE(f.awards.first().confettiTicks, 100);
        QCOMPARE(f.snacks.current() ? f.snacks.current()->title() : QString(), snack);
        if (!snack.isEmpty())
            QCOMPARE(f.snacks.current()->message(), u"请检查网络后重试"_s);
    }

    void untickingReopensTheTask()
    {
        const QDateTime finished(QDate(2026, 3, 8), QTime(20, 0));
        // The task starts fully done and completed, so unticking a step must reopen it.
        DetailFixture f({task(steps(u"AB"_s, u"AB"_s, 1)).copyWith({.completeTime = finished})});
        f.h.service.on(kPatch, FakeReply::json(200, v2Task(1, u"写周报"_s)));

        run(f.detail->_toggle(1));

        // Unticking sends only a save, never a completion route.
        QCOMPARE(f.h.service.routes(), QStringList {kPatch});
        const QJsonObject sent = f.h.service.requestsTo(kPatch).first().json().toObject();
        // The body marks the task not completed while keeping step 0 ticked and step 1 unticked.
        // The local copy also loses its completion time, and no award is given.
        QCOMPARE(sent.value("completed"_L1), QJsonValue(false));
        const QJsonArray sentSteps = sent.value("subtasks"_L1).toArray();
        QCOMPARE(sentSteps.at(0).toObject().value("isComplete"_L1), QJsonValue(true));
        QCOMPARE(sentSteps.at(1).toObject().value("isComplete"_L1), QJsonValue(false));
        QVERIFY(!f.shown().completeTime());
        QVERIFY(f.awards.isEmpty());
    }

    void deletedStepsComeBackAroundAConcurrentChange()
    {
        DetailFixture f({task(steps(u"ABCD"_s, {}, 1))});
        f.detail->toggleOrganising();
        f.detail->toggleSelected(0);
        f.detail->toggleSelected(2);
        // Deleting A and C takes them out of the list at once, before the coroutine finishes, and
        // offers undo through a snack.
        auto deletion = f.detail->_deleteCheckedSteps();

        QCOMPARE(letters(f.shown().subtasks()), u"BD"_s);
        QCOMPARE(f.detail->selectedCount(), 0);
        QVERIFY(f.snacks.current());
        QCOMPARE(f.snacks.current()->message(), u"已删除 2 个步骤"_s);

        // The user adds a step at the end while the undo offer stands.
        auto todos = f.h.notifier(todosProvider);
        const Todo now = f.shown();
        // Staging BDE with new ids 7 to 9 simulates an edit made while the undo offer stands.
        todos->stageUpdate(now, now.copyWith({.subtasks = steps(u"BDE"_s, {}, 7)}));
        // Closing with Action is the undo. The restore must put A and C back at their old
        // positions and keep the new E, giving ABCDE.
        f.snacks.current()->close(NeoSnackClose::Action);
        run(std::move(deletion));

        QCOMPARE(letters(f.shown().subtasks()), u"ABCDE"_s);
        // The concurrent edit stays staged, and the undo itself sends nothing either.
        QVERIFY(f.h.service.requests().isEmpty()); // still staged, nothing sent
        QVERIFY(todos->hasStagedUpdate(1));
    }

    void stepDeletionCommits_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("snack");
        QTest::newRow("saved") << FakeReply::json(200, storedTask(u"B"_s, true)) << u"B"_s << QString();
        QTest::newRow("refused") << FakeReply::empty(500) << u"AB"_s << u"删除没成功"_s;
    }

    void stepDeletionCommits()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, kept);
        QFETCH(QString, snack);
        DetailFixture f({task(steps(u"AB"_s, {}, 1))});
        f.h.service.on(kPatch, reply);
        f.detail->toggleOrganising();
        f.detail->toggleSelected(0);
        auto deletion = f.detail->_deleteCheckedSteps();
        // With one step deleted, the snack message has no count, unlike the two-step case above.
        QCOMPARE(f.snacks.current()->message(), u"已删除步骤"_s);

        // A timeout commits the deletion, which sends a PATCH whose steps are only B.
        f.snacks.current()->close(NeoSnackClose::Timeout);
        run(std::move(deletion));

        // On refusal the list goes back to AB and a new, open snack reports the failure and the
        // restoration. QTRY allows that snack to show up later.
        QCOMPARE(letters(f.shown().subtasks()), kept);
        QCOMPARE(letters(sentStepsOf(f.h.service.requestsTo(kPatch).first())), u"B"_s);
        if (snack.isEmpty()) {
            QVERIFY(!f.snacks.current() || f.snacks.current()->isClosed());
        } else {
            QTRY_VERIFY(f.snacks.current() && !f.snacks.current()->isClosed());
            QCOMPARE(f.snacks.current()->title(), snack);
            QCOMPARE(f.snacks.current()->message(), u"已恢复"_s);
        }
    }

    void theBreakdown_data()
    {
        QTest::addColumn<FakeReply>("ai");
        QTest::addColumn<FakeReply>("save");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("savedSteps"); // empty when nothing was saved
        QTest::addColumn<bool>("failed");
        QTest::newRow("steps saved") << aiAnswer({u"1. A\n"_s, u"2. B"_s}) << FakeReply::json(200, storedTask(u"AB"_s, true))
                                     << u"1. A\n2. B"_s << u"AB"_s << false;
        // A whitespace-only answer yields no steps, so nothing is saved and the breakdown counts
        // as failed.
        QTest::newRow("no steps in the answer") << aiAnswer({u"   "_s}) << FakeReply::empty(500) << u"   "_s
                                                << QString() << true;
        QTest::newRow("request failed") << FakeReply::empty(500) << FakeReply::empty(500) << QString() << QString()
                                        << true;
        // Here A was sent but refused, so the save is counted yet totalSteps stays 0.
        QTest::newRow("save refused") << aiAnswer({u"1. A"_s}) << FakeReply::empty(500) << u"1. A"_s << u"A"_s
                                      << true;
    }

    void theBreakdown()
    {
        QFETCH(FakeReply, ai);
        QFETCH(FakeReply, save);
        QFETCH(QString, stream);
        QFETCH(QString, savedSteps);
        QFETCH(bool, failed);
        // The task has no steps, so the breakdown has steps to add.
        DetailFixture f({task({})});
        f.h.service.on(kDecompose, ai);
        f.h.service.on(kPatch, save);
        QSignalSpy processing(f.detail.get(), &TodoDetailController::aiProcessingChanged);
        QSignalSpy grew(f.detail.get(), &TodoDetailController::streamTextChanged);

        run(f.detail->_decompose());

        QCOMPARE(f.detail->streamText(), stream);
        // streamTextChanged must fire at least once, plus once more when the answer carries text.
        QVERIFY(grew.size() >= 1 + (stream.isEmpty() ? 0 : 1));
        QCOMPARE(processing.size(), 2); // on, then off
        QVERIFY(!f.detail->aiProcessing());
        // The shared AI processing provider must be cleared as well as the controller's own flag.
        QVERIFY(!f.h.read(aiProcessingProvider));
        QCOMPARE(f.detail->aiFailed(), failed);
        QCOMPARE(f.h.service.countOf(kPatch), savedSteps.isEmpty() ? 0 : 1);
        if (!savedSteps.isEmpty())
            QCOMPARE(letters(sentStepsOf(f.h.service.requestsTo(kPatch).first())), savedSteps);
        // Steps appear only after a save succeeds. Otherwise the task keeps its zero steps.
        QCOMPARE(f.detail->totalSteps(), failed ? 0 : savedSteps.size());
    }

    void aLateAnswerAfterLeavingStillSavesTheSteps()
    {
        DetailFixture f({task({})});
        f.h.service.on(kDecompose, aiAnswer({u"1. A\n2. B"_s}));
        f.h.service.on(kPatch, FakeReply::json(200, storedTask(u"AB"_s, true)));
        f.h.service.hold(kDecompose);
        // The decompose reply is held, so the breakdown is still pending when the controller is
        // destroyed.
        auto breakdown = f.detail->_decompose();
        QTRY_COMPARE(f.h.service.waiting(kDecompose), 1);
        QVERIFY(f.h.read(aiProcessingProvider));

        f.detail.reset();
        f.h.service.release(kDecompose);
        // Even with the controller gone, the late answer must be saved to the list and the shared
        // processing flag cleared.
        run(std::move(breakdown));

        QVERIFY(!f.h.read(aiProcessingProvider));
        QCOMPARE(letters(f.shown().subtasks()), u"AB"_s);
    }

    void movingAStepSavesTheNewOrder()
    {
        DetailFixture f({task(steps(u"ABC"_s, {}, 1))});
        f.h.service.on(kPatch, FakeReply::json(200, storedTask(u"BCA"_s, true)));
        // Moving step 0 to the end gives BCA. The save happens asynchronously, hence QTRY.
        f.detail->moveStep(0, 2);
        QTRY_COMPARE(f.h.service.countOf(kPatch), 1);
        QCOMPARE(letters(sentStepsOf(f.h.service.requestsTo(kPatch).first())), u"BCA"_s);
    }

    // Reduced motion, disabled confetti or a missing screen each drop the explosion and the
    // confetti, but keep the points animation and the sound.
    void presentingAnAward_data()
    {
        QTest::addColumn<bool>("confettiEnabled");
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("taskCompleted");
        QTest::addColumn<QStringList>("calls");
        const QString points = u"points 100→600"_s;
        QTest::newRow("task with confetti") << true << true << false << true
                                            << QStringList {points, u"boom"_s, u"confetti"_s, u"task sound"_s};
        QTest::newRow("step with confetti") << true << true << false << false
                                            << QStringList {points, u"boom"_s, u"confetti"_s, u"step sound"_s};
        QTest::newRow("reduced motion") << true << true << true << true << QStringList {points, u"task sound"_s};
        QTest::newRow("confetti off") << false << true << false << false << QStringList {points, u"step sound"_s};
        QTest::newRow("screen gone") << true << false << false << true << QStringList {points, u"task sound"_s};
    }

    void presentingAnAward()
    {
        QFETCH(bool, confettiEnabled);
        QFETCH(bool, onScreen);
        QFETCH(bool, reduced);
        QFETCH(bool, taskCompleted);
        QFETCH(QStringList, calls);
        AwardCalls recorded;
        // A fixed seed makes the burst reproducible.
        QRandomGenerator random(7);
        // The third value is the confetti tick count. Its burst is capped at 200, so 300 gives 200
        // and 100 stays 100.
        const AwardResult award {100, 600, taskCompleted ? 300 : 100, taskCompleted, confettiEnabled};

        presentAward(recorded.effects(), award, onScreen, reduced, random);

        QCOMPARE(recorded.calls, calls);
        if (recorded.burst) // the burst lives at most 200 frames
            QCOMPARE(recorded.burst->ticks, taskCompleted ? 200 : 100);
    }

    void confettiSettingsStayInTheirRanges()
    {
        // 200 seeded draws check that particle count, angle and spread stay within their half-open
        // ranges. An input of 300 is capped to 200 ticks.
        QRandomGenerator random(42);
        for (int i = 0; i < 200; ++i) {
            const ConfettiBurst burst = confettiBurstFor(300, random);
            QVERIFY(burst.particleCount >= 80 && burst.particleCount < 120);
            QVERIFY(burst.angle >= 100 && burst.angle < 110);
            QVERIFY(burst.spread >= 100 && burst.spread < 150);
            QCOMPARE(burst.ticks, 200);
            QCOMPARE(burst.startVelocity, 45.0);
            QCOMPARE(burst.origin, QPointF(0.5, 0.6));
            QCOMPARE(burst.colors.size(), 6);
            QCOMPARE(burst.colors.first(), QColor::fromRgba(0xFF26CCFF));
        }
    }

    void theNewestLayerOnScreenGetsTheBurst()
    {
        // The host is a singleton shared by all tests, so the layer attached here is detached at
        // the end.
        ConfettiHost* host = ConfettiHost::instance();
        QRandomGenerator random(3);
        const ConfettiBurst burst = confettiBurstFor(100, random);
        // With no layer attached, launch reports false.
        QVERIFY(!host->launch(burst));

        FakeLayer below;
        auto above = std::make_unique<FakeLayer>();
        host->attach(&below);
        // The layer attached last is the one that receives a burst.
        host->attach(above.get());
        QVERIFY(host->launch(burst));
        QCOMPARE(above->bursts.size(), 1);
        QCOMPARE(above->bursts.first().toMap().value(u"particleCount"_s).toInt(), burst.particleCount);
        QCOMPARE(below.bursts.size(), 0);

        // Destroying the top layer removes it from the host, so the next launch falls back to the
        // layer below.
        above.reset(); // its screen closed
        QVERIFY(host->launch(burst));
        QCOMPARE(below.bursts.size(), 1);
        // Detached so no later test finds this layer still attached.
        host->detach(&below);
    }

private:
    // Keeps only the content of each step in a request body, so letters can compare what was sent.
    // Ids and ticks are dropped.
    static std::optional<QList<Subtask>> sentStepsOf(const FakeRequest& request)
    {
        QList<Subtask> out;
        for (const QJsonValue& step : request.json().toObject().value("subtasks"_L1).toArray())
            out.append(Subtask({.content = step.toObject().value("content"_L1).toString()}));
        return out;
    }
};

// The .moc include is needed because this file defines Q_OBJECT classes itself.
QTEST_GUILESS_MAIN(TestTodoDetail)
#include "tst_todo_detail.moc"
