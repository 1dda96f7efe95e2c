#include "data/repositories/v2_repository.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/menu/todo_deletion.h"
#include "features/todos/presentation/menu/swipe_hint.h"
#include "features/todos/presentation/menu/todo_menu.h"
#include "features/todos/presentation/sheets/todo_sheets.h"
#include "core/storage.h"
#include "shared/utils/color_utils.h"

#include "logic_harness.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

using Ids = QList<qint64>;
using Actions = QList<TodoMenuAction::Action>;

// Route keys have the form "METHOD path", which is how the fake service's on(), countOf() and
// requestsTo() are addressed.
const QString kCreate = u"POST /api/v2/tasks"_s;
const QString kEmoji = u"POST /api/v2/ai/emoji"_s;

// Builds the update route for one task: patch(2) gives "PATCH /api/v2/tasks/2".
QString patch(qint64 id)
{
    return u"PATCH /api/v2/tasks/%1"_s.arg(id);
}

// Deletions use a different path family from updates: remove(3) gives "DELETE /FocusItem/3".
QString remove(qint64 id)
{
    return u"DELETE /FocusItem/%1"_s.arg(id);
}

// A default-constructed name is a null QString, so callers passing {} get the generated name
// "任务<id>". A blank but non-null name such as "   " is kept as given, which the deletion tests
// rely on. The index is 10 - id, so task 1 has index 9 and task 6 has index 4.
Todo task(qint64 id, const QString& name = {}, qint64 status = 0)
{
    return Todo({.name = name.isNull() ? u"任务%1"_s.arg(id) : name, .id = id, .content = u""_s, .level = 1,
        .status = status, .index = 10 - id, .color = u"4294967295"_s});
}

// Steps are open unless `done` is passed.
Subtask step(qint64 id, const QString& content, bool done = false)
{
    return Subtask({.id = id, .content = content, .isComplete = done});
}

// A task without an id is recorded as -1, so unsaved tasks still take a place in the compared
// lists.
Ids idsOf(const QList<Todo>& todos)
{
    Ids ids;
    for (const Todo& todo : todos)
        ids.append(todo.id().value_or(-1));
    return ids;
}

// A harness whose list holds `todos`, with a snack host of its own.
struct EditFixture {
    LogicHarness h;
    // Handed to the menu controller and the deletion helpers so that tests can inspect the current
    // snack and close it the way a user would.
    NeoSnackQueue snacks;

    // Seeds the notifier before any form or controller is built, so those objects see the list
    // from the start.
    explicit EditFixture(const QList<Todo>& todos = {}) { h.notifier(todosProvider)->replaceAll(todos); }

    Ids shown() { return idsOf(h.read(todosProvider).todos); }
    std::shared_ptr<TodosNotifier> todos() { return h.notifier(todosProvider); }
    Todo shownTask(qint64 id)
    {
        for (const Todo& todo : h.read(todosProvider).todos) {
            if (todo.id() == id)
                return todo;
        }
        return {};
    }
    // The snack on screen, waiting for it when another is closing.
    NeoSnackController* openSnack()
    {
        // QTest::qWaitFor polls with its default timeout. It gives up with nullptr if no open
        // snack appears, for example when an error snack is still queued behind one that is
        // closing.
        if (!QTest::qWaitFor([&] { return snacks.current() && !snacks.current()->isClosed(); }))
            return nullptr;
        return snacks.current();
    }
};

} // namespace

class TestTodoEditing : public QObject {
    Q_OBJECT

private slots:
    void addSheetCreatesOneTaskPerLineInThePickedColour()
    {
        EditFixture f;
        // The service answers with both created items, zero points and no award, so the form can
        // finish straight away.
        f.h.service.on(kCreate, FakeReply::json(201, QJsonObject{
            {u"items"_s, QJsonArray{v2Task(10, u"读书"_s), v2Task(11, u"跑步"_s)}},
            {u"pointsDelta"_s, 0}, {u"points"_s, 0}}));
        // The emoji route answers with empty text, so the emoji request has a reply and the test
        // never waits on it.
        f.h.service.on(kEmoji, FakeReply::json(200, QJsonObject{{u"text"_s, u""_s}}));
        AddTodoForm form(*f.h.container);
        QSignalSpy done(&form, &AddTodoForm::done);
        // The form keeps colours as decimal strings of the ARGB value. colorToV2 converts that
        // string into the form the create request carries.
        const QString blue = QString::number(0xFF5B8DEFu);
        form.setColor(blue);
        // A blank line and the spaces around "跑步" must vanish, giving exactly two items in the
        // single POST.
        form.setText(u"读书\n\n   跑步  "_s);

        QVERIFY(run(form._submit()));

        QCOMPARE(done.size(), 1);
        QVERIFY(form.error().isEmpty());
        const QJsonArray items = f.h.service.requestsTo(kCreate).first().json()[u"items"_s].toArray();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0][u"name"_s].toString(), u"读书"_s);
        QCOMPARE(items[1][u"name"_s].toString(), u"跑步"_s);
        for (const QJsonValue& item : items)
            QCOMPARE(item[u"color"_s].toString(), colorToV2(blue));
    }

    // With a non-zero pointsDelta the award callback must run before done. With zero, only done is
    // expected.
    void addSheetPresentsTheAwardBeforeClosing_data()
    {
        QTest::addColumn<int>("pointsDelta");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("points earned") << 2 << QStringList{u"award 1000→1200"_s, u"done"_s};
        QTest::newRow("nothing earned") << 0 << QStringList{u"done"_s};
    }

    void addSheetPresentsTheAwardBeforeClosing()
    {
        QFETCH(int, pointsDelta);
        QFETCH(QStringList, steps);
        EditFixture f;
        // Fixes the starting points so the award's before and after values in the expected string
        // are known.
        f.h.notifier(pointsProvider)->set(1000);
        f.h.service.on(kCreate, FakeReply::json(201, QJsonObject{{u"items"_s, QJsonArray{v2Task(10, u"读书"_s)}},
            {u"pointsDelta"_s, pointsDelta}, {u"points"_s, 10 + pointsDelta}}));
        f.h.service.on(kEmoji, FakeReply::json(200, QJsonObject{{u"text"_s, u""_s}}));
        QStringList seen;
        // Both the award callback and the done slot append to `seen`, so the QCOMPARE checks their
        // order as well as their presence.
        AddTodoForm form(*f.h.container, [&seen](const AwardResult& award) {
            seen.append(u"award %1→%2"_s.arg(award.pointsBefore).arg(award.pointsAfter));
        });
        connect(&form, &AddTodoForm::done, this, [&seen] { seen.append(u"done"_s); });
        form.setText(u"读书"_s);

        QVERIFY(run(form._submit()));

        QCOMPARE(seen, steps);
    }

    // Whitespace-only text is refused locally with no request, while a 500 from the service costs
    // exactly one request. Both leave the typed text in place.
    void addSheetKeepsTheTextWhenItCannotSave_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("requests");
        QTest::newRow("only spaces") << u"  \n  "_s << 201 << u"请输入任务名称"_s << 0;
        QTest::newRow("service refuses") << u"读书"_s << 500 << u"保存失败，请检查网络后重试"_s << 1;
    }

    void addSheetKeepsTheTextWhenItCannotSave()
    {
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(int, requests);
        EditFixture f;
        f.h.service.on(kCreate, FakeReply::empty(status));
        AddTodoForm form(*f.h.container);
        QSignalSpy done(&form, &AddTodoForm::done);
        form.setText(text);
        // canSubmit is expected to be true exactly when a request will go out.
        QCOMPARE(form.canSubmit(), requests > 0);

        QVERIFY(!run(form._submit()));

        QCOMPARE(form.error(), error);
        QCOMPARE(form.text(), text);
        QVERIFY(!form.saving());
        QCOMPARE(done.size(), 0);
        QCOMPARE(f.h.service.countOf(kCreate), requests);
        // Any further edit to the text clears the error.
        form.setText(text + u"x"_s);
        QVERIFY(form.error().isEmpty());
    }

    // The held 500 keeps the first submit in flight, so saving() is true while the second submit
    // is attempted.
    void addSheetIgnoresASecondSubmitWhileSaving()
    {
        EditFixture f;
        f.h.service.on(kCreate, FakeReply::empty(500));
        f.h.service.hold(kCreate);
        AddTodoForm form(*f.h.container);
        form.setText(u"读书"_s);
        auto first = form._submit();
        QVERIFY(form.saving());
        // The second submit returns false at once without a request, so countOf stays 1 after the
        // held reply is released and the first submit finishes.
        QVERIFY(!run(form._submit()));
        f.h.service.release(kCreate);
        run(std::move(first));
        QCOMPARE(f.h.service.countOf(kCreate), 1);
    }

    // In "full" the null-content step becomes an empty line, so the text is "打开书\n\n读". Step 3's
    // nested step is not in the text. The hex colour "0xFF5B8DEF" comes back as its decimal
    // string. In "bare" the unparsable colour falls back to kDefaultTaskColor and the level
    // defaults to 1.
    void editSheetStartsFromTheTask_data()
    {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("color");
        QTest::addColumn<int>("level");
        QTest::newRow("full") << Todo({.name = u"读书"_s, .id = 1, .content = u"第三章"_s, .level = 4,
                                  .subtasks = QList<Subtask>{step(1, u"打开书"_s), step(2, QString()),
                                      Subtask({.id = 3, .content = u"读"_s,
                                          .subtasks = QList<Subtask>{step(4, u"第一节"_s)}})},
                                  .color = u"0xFF5B8DEF"_s})
                              << u"读书"_s << u"第三章"_s << u"打开书\n\n读"_s << QString::number(0xFF5B8DEFu) << 4;
        QTest::newRow("bare") << Todo({.id = 2, .color = u"蓝色"_s}) << QString() << QString() << QString()
                              << QString::number(kDefaultTaskColor) << 1;
    }

    void editSheetStartsFromTheTask()
    {
        QFETCH(Todo, todo);
        QFETCH(QString, name);
        QFETCH(QString, notes);
        QFETCH(QString, steps);
        QFETCH(QString, color);
        QFETCH(int, level);
        EditFixture f;
        EditTodoForm form(*f.h.container, todo);
        QCOMPARE(form.name(), name);
        QCOMPARE(form.notes(), notes);
        QCOMPARE(form.stepsText(), steps);
        QCOMPARE(form.color(), color);
        QCOMPARE(form.level(), level);
    }

    // Lines are matched to existing steps by their text. Swapped lines keep their ids and
    // completion (写 is 2 and open, 读 is 1 and done). A renamed line matches nothing, so it is sent
    // with no id and as open.
    void editSheetSavesStepsByTheirText_data()
    {
        QTest::addColumn<QString>("stepsText");
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<QList<bool>>("completion");
        QTest::addColumn<Ids>("stepIds");
        QTest::newRow("swapped lines keep their steps") << u"写\n读"_s << QStringList{u"写"_s, u"读"_s}
                                                       << QList<bool>{false, true} << Ids{2, 1};
        QTest::newRow("a renamed step is new and open") << u"精读\n写"_s << QStringList{u"精读"_s, u"写"_s}
                                                        << QList<bool>{false, false} << Ids{-1, 2};
    }

    void editSheetSavesStepsByTheirText()
    {
        QFETCH(QString, stepsText);
        QFETCH(QStringList, contents);
        QFETCH(QList<bool>, completion);
        QFETCH(Ids, stepIds);
        // The original has 读 done as id 1 and 写 open as id 2, which the rows' expected ids and
        // completion refer to.
        const Todo original = task(1).copyWith({.subtasks = QList<Subtask>{step(1, u"读"_s, true), step(2, u"写"_s)}});
        EditFixture f({original});
        f.h.service.on(patch(1), FakeReply::json(200, v2Task(1, u"新名字"_s)));
        EditTodoForm form(*f.h.container, original);
        QSignalSpy done(&form, &EditTodoForm::done);
        // The name is trimmed in the request body, but the notes are sent exactly as typed,
        // surrounding spaces included.
        form.setName(u"  新名字 "_s);
        form.setNotes(u" 备注 "_s);
        form.setLevel(5);
        form.setStepsText(stepsText);

        QVERIFY(run(form._submit()));
        QCOMPARE(done.size(), 1);

        const QJsonObject body = f.h.service.requestsTo(patch(1)).first().json().toObject();
        QCOMPARE(body[u"name"_s].toString(), u"新名字"_s);
        QCOMPARE(body[u"content"_s].toString(), u" 备注 "_s);
        QCOMPARE(body[u"level"_s].toInt(), 5);
        const QJsonArray steps = body[u"subtasks"_s].toArray();
        QCOMPARE(steps.size(), contents.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps[i][u"content"_s].toString(), contents[i]);
            QCOMPARE(steps[i][u"isComplete"_s].toBool(), completion[i]);
            // toInteger(-1) turns a missing id into -1, which matches the -1 entries in stepIds.
            QCOMPARE(steps[i][u"id"_s].toInteger(-1), stepIds[i]);
        }
    }

    // A blank name is refused with an error and no request. A 500 still emits done and leaves no
    // error.
    void editSheetRefusesABlankNameAndClosesAfterAnyAnswer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("error");
        QTest::newRow("blank name") << u"   "_s << 200 << false << u"请输入任务名称"_s;
        QTest::newRow("refused save still closes") << u"读书"_s << 500 << true << QString();
    }

    void editSheetRefusesABlankNameAndClosesAfterAnyAnswer()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(bool, closes);
        QFETCH(QString, error);
        EditFixture f({task(1)});
        f.h.service.on(patch(1), FakeReply::empty(status));
        EditTodoForm form(*f.h.container, task(1));
        QSignalSpy done(&form, &EditTodoForm::done);
        form.setName(name);
        // canSubmit is expected to be true exactly when the sheet will close.
        QCOMPARE(form.canSubmit(), closes);

        run(form._submit());

        QCOMPARE(done.size(), closes ? 1 : 0);
        QCOMPARE(form.error(), error);
        QCOMPARE(f.h.service.countOf(patch(1)), closes ? 1 : 0);
        if (!closes) {
            form.setName(u"读书"_s);
            QVERIFY(form.error().isEmpty());
        }
    }

    void stepsTextRoundTripKeepsEveryStep()
    {
        const Todo todo = task(1).copyWith({.subtasks = QList<Subtask>{step(1, u"读"_s, true), step(2, u"写"_s)}});
        // Feeds stepsAsText back through editedTodo unchanged. The subtasks, ids and completion
        // included, must come out equal.
        const Todo same = editedTodo(todo, *todo.name(), *todo.content(), stepsAsText(todo), 1, *todo.color());
        QCOMPARE(stepsAsText(todo), u"读\n写"_s);
        QCOMPARE(same.subtasks(), todo.subtasks());
    }

    // A status of 0 offers Postpone and a status of 1 offers MoveBack. Any other status, such as
    // 7, is treated like 0. A completeTime switches the entry to Reopen, and isDaily switches
    // SetDaily to UnsetDaily. A task without an id gets no move entry at all, even with status 0.
    void menuEntriesFollowTheTaskState_data()
    {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<Actions>("actions");
        using A = TodoMenuAction::Action;
        const Todo open = task(1);
        QTest::newRow("open now") << open << Actions{A::Postpone, A::Edit, A::SetDaily, A::Delete};
        QTest::newRow("postponed") << task(1, {}, 1) << Actions{A::MoveBack, A::Edit, A::SetDaily, A::Delete};
        QTest::newRow("unknown status postpones") << open.copyWith({.status = 7})
                                                  << Actions{A::Postpone, A::Edit, A::SetDaily, A::Delete};
        QTest::newRow("completed and daily")
            << open.copyWith({.completeTime = QDateTime(QDate(2026, 3, 8), QTime(9, 0)), .isDaily = true})
            << Actions{A::Reopen, A::Edit, A::UnsetDaily, A::Delete};
        QTest::newRow("not yet saved") << Todo({.name = u"新"_s, .status = 0})
                                       << Actions{A::Edit, A::SetDaily, A::Delete};
    }

    void menuEntriesFollowTheTaskState()
    {
        QFETCH(Todo, todo);
        QFETCH(Actions, actions);
        QCOMPARE(todoMenuActions(todo), actions);
    }

    void menuItemsCarryTheirLabels()
    {
        using A = TodoMenuAction::Action;
        // Each action maps to an icon name and a label. Only Delete carries the trailing fourth
        // field set to true.
        const QList<TodoMenuItem> items = todoMenuItems(
            {A::Reopen, A::MoveBack, A::Postpone, A::Edit, A::UnsetDaily, A::SetDaily, A::Delete});
        const QList<TodoMenuItem> expected{{A::Reopen, u"undo"_s, u"标记为未完成"_s},
            {A::MoveBack, u"undo"_s, u"移回现在做"_s}, {A::Postpone, u"schedule"_s, u"推迟到以后"_s},
            {A::Edit, u"edit"_s, u"编辑"_s}, {A::UnsetDaily, u"repeat"_s, u"取消每日任务"_s},
            {A::SetDaily, u"repeat"_s, u"设为每日任务"_s}, {A::Delete, u"delete"_s, u"删除"_s, true}};
        QCOMPARE(items, expected);
    }

    // Each row gives the starting status, whether the service accepts, and the status the list
    // must show afterwards.
    void menuMovesATaskBetweenSections_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<qint64>("statusAfter");
        QTest::newRow("postponed") << qint64(0) << true << qint64(1);
        QTest::newRow("brought back") << qint64(1) << true << qint64(0);
        QTest::newRow("refused goes back") << qint64(0) << false << qint64(0);
    }

    void menuMovesATaskBetweenSections()
    {
        QFETCH(qint64, status);
        QFETCH(bool, saved);
        QFETCH(qint64, statusAfter);
        EditFixture f({task(1, {}, status), task(2)});
        // On success the reply echoes the new status, which the notifier takes into the shown
        // task.
        f.h.service.on(patch(1), saved ? FakeReply::json(200, v2Task(1, u"任务1"_s, {{u"status"_s, statusAfter}}))
                                       : FakeReply::empty(500));
        TodoMenuController menu(*f.h.container, &f.snacks);
        // prepare must find the task before _trigger can act on it.
        QVERIFY(menu.prepare(1));

        const auto action = status == 1 ? TodoMenuAction::MoveBack : TodoMenuAction::Postpone;
        run(menu._trigger(action));

        QCOMPARE(f.shownTask(1).status(), statusAfter);
        // The request always asks for the opposite status. On refusal the shown status is back at
        // the original, and a snack reports that the task was put back. Success leaves no snack.
        QCOMPARE(f.h.service.requestsTo(patch(1)).first().json()[u"status"_s].toInteger(), status == 1 ? 0 : 1);
        if (saved) {
            QVERIFY(!f.snacks.current());
        } else {
            QVERIFY(f.snacks.current());
            QCOMPARE(f.snacks.current()->title(), u"推迟没成功"_s);
            QCOMPARE(f.snacks.current()->message(), u"已放回原位"_s);
        }
    }

    void menuTogglesTheDailyFlag_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::newRow("set") << false;
        QTest::newRow("unset") << true;
    }

    void menuTogglesTheDailyFlag()
    {
        QFETCH(bool, daily);
        const Todo todo = task(1).copyWith({.isDaily = daily});
        EditFixture f({todo});
        f.h.service.on(patch(1), FakeReply::json(200, v2Task(1, u"任务1"_s, {{u"isDaily"_s, !daily}})));
        TodoMenuController menu(*f.h.container, &f.snacks);
        QVERIFY(menu.prepare(1));
        // Index 2 is the daily entry, because an open task's menu is Postpone, Edit, SetDaily or
        // UnsetDaily, Delete.
        QCOMPARE(menu.items().at(2).toMap().value(u"label"_s), daily ? u"取消每日任务"_s : u"设为每日任务"_s);

        run(menu._trigger(daily ? TodoMenuAction::UnsetDaily : TodoMenuAction::SetDaily));

        // The request field is named "daily", while the task's own field is isDaily.
        QCOMPARE(f.h.service.requestsTo(patch(1)).first().json()[u"daily"_s], QJsonValue(!daily));
        QCOMPARE(f.shownTask(1).isDaily(), !daily);
    }

    void reopeningFromTheMenuCancelsOnlyOnSuccess_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("reopened") << true;
        QTest::newRow("refused") << false;
    }

    void reopeningFromTheMenuCancelsOnlyOnSuccess()
    {
        QFETCH(bool, saved);
        EditFixture f;
        // Task 20 lives only in this records model, not in the empty notifier list. The menu can
        // find it only through setRecords.
        auto records = std::make_unique<TodoSectionModel>();
        // A completeTime makes the task completed, so Reopen is the first entry.
        const Todo done = task(20).copyWith({.completeTime = f.h.now});
        records->setTodos({done}, f.h.now);
        f.h.service.on(patch(20), saved ? FakeReply::json(200, v2Task(20, u"任务20"_s)) : FakeReply::empty(500));
        TodoMenuController menu(*f.h.container, &f.snacks);
        menu.setRecords(records.get());
        QVERIFY(menu.prepare(20));
        QCOMPARE(menu.items().first().toMap().value(u"label"_s), u"标记为未完成"_s);
        QSignalSpy cancelled(&menu, &TodoMenuController::cancelled);

        run(menu._trigger(TodoMenuAction::Reopen));

        // cancelled carries the task id and fires only on success. On success the reopened task
        // also appears in the shown list.
        QCOMPARE(cancelled.size(), saved ? 1 : 0);
        if (saved)
            QCOMPARE(cancelled.first().first().toLongLong(), 20);
        QCOMPARE(f.shown().contains(20), saved);
    }

    void deletingOneTaskOffersUndo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("undo");
        QTest::newRow("named, undone") << u"  读书 "_s << u"已删除「读书」"_s << true;
        QTest::newRow("nameless, committed") << u"   "_s << u"已删除任务"_s << false;
    }

    void deletingOneTaskOffersUndo()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, undo);
        // Task 2 sits in the middle, so the undo row also checks that the task returns to its
        // original position.
        EditFixture f({task(1), task(2, name), task(3)});
        f.h.service.on(remove(2), FakeReply::empty(204));
        TodoMenuController menu(*f.h.container, &f.snacks);
        QVERIFY(menu.prepare(2));
        QSignalSpy cancelled(&menu, &TodoMenuController::cancelled);

        auto deletion = menu._trigger(TodoMenuAction::Delete);
        // The task leaves the list and cancelled fires as soon as _trigger starts. The DELETE
        // waits until the snack closes.
        QCOMPARE(f.shown(), (Ids{1, 3}));
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(f.snacks.current());
        QCOMPARE(f.snacks.current()->message(), message);
        QVERIFY(f.snacks.current()->hasAction());
        QCOMPARE(f.h.service.countOf(remove(2)), 0);

        // Closing through the snack's action undoes the deletion and sends nothing. A timeout
        // commits the deletion and sends one DELETE.
        f.snacks.current()->close(undo ? NeoSnackClose::Action : NeoSnackClose::Timeout);
        run(std::move(deletion));
        QCOMPARE(f.shown(), undo ? (Ids{1, 2, 3}) : (Ids{1, 3}));
        QCOMPARE(f.h.service.countOf(remove(2)), undo ? 0 : 1);
    }

    void aFailedSingleDeletionComesBack()
    {
        EditFixture f({task(1), task(2)});
        f.h.service.on(remove(1), FakeReply::empty(500));
        auto deletion = deleteTodoWithUndo(f.todos(), &f.snacks, task(1));
        // A swipe commits the deletion just as a timeout does. The 500 then restores the task to
        // its position and queues an error snack behind the closing one.
        f.snacks.current()->close(NeoSnackClose::Swipe);
        run(std::move(deletion));
        QCOMPARE(f.shown(), (Ids{1, 2}));
        NeoSnackController* error = f.openSnack();
        QVERIFY(error);
        QCOMPARE(error->title(), u"删除没成功"_s);
        QCOMPARE(error->message(), u"已恢复"_s);
    }

    void aTaskWithoutIdIsNotDeleted()
    {
        EditFixture f({task(1)});
        bool cancelled = false;
        const std::function<void()> onCancel = [&] { cancelled = true; };
        // A task without an id is ignored: onCancel is not called, no snack appears and the list
        // is unchanged.
        run(deleteTodoWithUndo(f.todos(), &f.snacks, Todo({.name = u"新"_s}), onCancel));
        QVERIFY(!cancelled);
        QVERIFY(!f.snacks.current());
        QCOMPARE(f.shown(), (Ids{1}));
    }

    // With one refusal the message gives the failure count. With every item refused it only says
    // the items were restored.
    void batchDeletionReportsEachFailure_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("error");
        QTest::newRow("both sent") << 0 << QString();
        QTest::newRow("one refused") << 1 << u"有 1 项没删掉，已恢复"_s;
        QTest::newRow("both refused") << 2 << u"已恢复"_s;
    }

    void batchDeletionReportsEachFailure()
    {
        QFETCH(int, refused);
        QFETCH(QString, error);
        EditFixture f({task(1), task(2), task(3)});
        f.h.service.on(remove(1), FakeReply::empty(refused >= 1 ? 500 : 204));
        f.h.service.on(remove(3), FakeReply::empty(refused >= 2 ? 500 : 204));

        // The unsaved entry is skipped, so the snack counts 2 items. The DELETEs go out in the
        // given order, 3 and then 1, as routes() confirms.
        auto deletion = deleteTodosWithUndo(f.todos(), &f.snacks, {task(3), Todo({.name = u"新"_s}), task(1)});
        QCOMPARE(f.shown(), (Ids{2}));
        QCOMPARE(f.snacks.current()->message(), u"已删除 2 项"_s);
        f.snacks.current()->close(NeoSnackClose::Timeout);
        run(std::move(deletion));

        QCOMPARE(f.h.service.routes(), (QStringList{remove(3), remove(1)}));
        // Each refused task is put back, so the list holds task 2 plus one task per refusal.
        QCOMPARE(f.shown().size(), 1 + refused);
        if (error.isEmpty()) {
            QCOMPARE(f.snacks.waiting(), 0);
        } else {
            NeoSnackController* snack = f.openSnack();
            QVERIFY(snack);
            QCOMPARE(snack->title(), u"删除没成功"_s);
            QCOMPARE(snack->message(), error);
        }
    }

    void undoingABatchRestoresEveryPosition()
    {
        EditFixture f({task(1), task(2), task(3), task(4), task(5), task(6)});
        // Both removed tasks must return between their old neighbours, and no request may be sent.
        auto deletion = deleteTodosWithUndo(f.todos(), &f.snacks, {task(2), task(5)});
        QCOMPARE(f.shown(), (Ids{1, 3, 4, 6}));
        f.snacks.current()->close(NeoSnackClose::Action);
        run(std::move(deletion));
        QCOMPARE(f.shown(), (Ids{1, 2, 3, 4, 5, 6}));
        QCOMPARE(f.h.service.requests().size(), 0);
    }

    void aBatchOfOneIsASingleDeletion()
    {
        EditFixture f({task(1), task(2, u"读书"_s)});
        // After the unsaved entry is dropped only one task remains, so the snack uses the
        // single-deletion message that names it.
        auto deletion = deleteTodosWithUndo(f.todos(), &f.snacks, {Todo({.name = u"新"_s}), task(2, u"读书"_s)});
        QCOMPARE(f.snacks.current()->message(), u"已删除「读书」"_s);
        f.snacks.current()->close(NeoSnackClose::Action);
        run(std::move(deletion));
        QCOMPARE(f.shown(), (Ids{1, 2}));
    }

    void theSwipeHintStaysAwayOnceDismissed()
    {
        LogicHarness h;
        SwipeHintController first(*h.container);
        QVERIFY(first.isVisible());
        // dismiss stores "swipe_hint_seen" in the preferences. A new controller on the same
        // container therefore starts hidden.
        first.dismiss();
        QVERIFY(!first.isVisible());
        QCOMPARE(h.preferences->getBool(u"swipe_hint_seen"_s), true);
        SwipeHintController later(*h.container);
        QVERIFY(!later.isVisible());
    }
};

// These cases need no window, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestTodoEditing)
#include "tst_todo_editing.moc"
