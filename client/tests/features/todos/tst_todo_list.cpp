#include "features/todos/application/points_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/todo_list_controller.h"
#include "features/todos/presentation/todo_list_rules.h"
#include "features/todos/presentation/todo_section_model.h"

#include "logic_harness.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

using Ids = QList<qint64>;
using IdIndexes = QHash<qint64, qint64>;

// Builds a task named by the prefix and its id, using 0 when unsaved; status, index and completion
// time feed the section rules, and the color string is passed through as given.
Todo task(std::optional<qint64> id, std::optional<qint64> status, std::optional<qint64> index = std::nullopt,
    std::optional<QDateTime> completed = std::nullopt)
{
    return Todo({.name = u"任务%1"_s.arg(id.value_or(0)), .id = id, .content = u""_s, .level = 1,
        .completeTime = completed, .status = status, .index = index, .color = u"4294967295"_s});
}

// An open task (status 0) with a chosen name, for cases where a leading emoji in the name matters.
Todo named(qint64 id, const QString& name, qint64 index)
{
    return task(id, 0, index).copyWith({.name = name});
}

// Local time on a given day of one fixed month; at(9, 12) is used as the current time throughout,
// so day 9 is today and day 8 is yesterday.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Unsaved tasks map to -1, which lets expectations name them.
Ids idsOf(const QList<Todo>& todos)
{
    Ids ids;
    for (const Todo& todo : todos)
        ids.append(todo.id().value_or(-1));
    return ids;
}

Ids modelIds(const TodoSectionModel& model)
{
    Ids ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), TodoSectionModel::TodoIdRole).toLongLong());
    return ids;
}

// Indexes count down from ids.size() to 1, so sorting by descending index keeps the given order:
// {1, 2, 3} gets indexes 3, 2, 1.
QList<Todo> openTasks(const Ids& ids)
{
    QList<Todo> todos;
    for (qsizetype i = 0; i < ids.size(); ++i)
        todos.append(task(ids[i], 0, ids.size() - i));
    return todos;
}

// Request keys as the fake service matches them, method then path; this one deletes a single task.
QString remove(qint64 id)
{
    return u"DELETE /FocusItem/%1"_s.arg(id);
}

// Key for updating one task through the v2 tasks endpoint.
QString patch(qint64 id)
{
    return u"PATCH /api/v2/tasks/%1"_s.arg(id);
}

// A controller on a harness whose list holds `todos`, with a snack host of its own.
struct ListFixture {
    LogicHarness h;
    // Snacks the controller shows land here, so tests inspect current() and waiting() directly.
    NeoSnackQueue snacks;
    // Created only after the provider is seeded, inside the constructor.
    std::unique_ptr<TodoListController> list;

    explicit ListFixture(const QList<Todo>& todos, TodoListController::Ports ports = {})
    {
        h.notifier(todosProvider)->replaceAll(todos);
        list = std::make_unique<TodoListController>(*h.container, &snacks, std::move(ports));
    }

    // Ids in the provider's stored order, not the displayed order.
    Ids shown() { return idsOf(h.read(todosProvider).todos); }
};

} // namespace

class TestTodoList : public QObject {
    Q_OBJECT

private slots:
    void sectionsTakeTheirTasksInOrder_data()
    {
        QTest::addColumn<QList<Todo>>("todos");
        QTest::addColumn<Ids>("now");
        QTest::addColumn<Ids>("later");
        QTest::addColumn<Ids>("done");
        const QList<Todo> mixed{task(1, 0, 1), task(2, 1, 5), task(3, 0, 7), task(4, 0, 3, at(8, 9)),
            task(5, 1, 9, at(8, 10)), task(6, std::nullopt, 4), task(7, 2, 4), task(8, 1, std::nullopt),
            task(9, 0, std::nullopt)};
        // Now takes open status-0 tasks by descending index with unindexed ones last (3 at 7, 1 at
        // 1, then 9). Later does the same for status 1 (2, then 8). Done puts the newest
        // completion first (5 at 10:00 before 4 at 9:00). Task 6, with no status, and task 7, with
        // status 2, appear in no section.
        QTest::newRow("mixed") << mixed << Ids{3, 1, 9} << Ids{2, 8} << Ids{5, 4};
        // A status-0 task without an id is left out of now, while the status-1 one in the next row
        // still shows in later as -1.
        QTest::newRow("an unsaved task is not done now") << QList<Todo>{task(std::nullopt, 0, 3), task(1, 0, 1)}
                                                         << Ids{1} << Ids{} << Ids{};
        QTest::newRow("an unsaved postponed task shows") << QList<Todo>{task(std::nullopt, 1, 3)} << Ids{}
                                                         << Ids{-1} << Ids{};
        // Any completion time puts a task in done whatever its status, even 9, ordered newest
        // first.
        QTest::newRow("completion wins over status") << QList<Todo>{task(1, 1, 0, at(8, 1)), task(2, 9, 0, at(8, 2))}
                                                     << Ids{} << Ids{} << Ids{2, 1};
    }

    void sectionsTakeTheirTasksInOrder()
    {
        QFETCH(QList<Todo>, todos);
        QFETCH(Ids, now);
        QFETCH(Ids, later);
        QFETCH(Ids, done);
        QCOMPARE(idsOf(sectionTodos(todos, TodoSection::Now)), now);
        QCOMPARE(idsOf(sectionTodos(todos, TodoSection::Later)), later);
        QCOMPARE(idsOf(sectionTodos(todos, TodoSection::Done)), done);
    }

    void droppedRowsGetIndexesTopDown_data()
    {
        QTest::addColumn<QList<Todo>>("section");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<IdIndexes>("expected");
        const QList<Todo> three = openTasks({1, 2, 3});
        // After the move the whole section is renumbered top-down from size-1 to 0: moving row 2
        // of 1, 2, 3 to row 0 gives order 3, 1, 2 and indexes 2, 1, 0.
        QTest::newRow("bottom to top") << three << 2 << 0 << IdIndexes{{3, 2}, {1, 1}, {2, 0}};
        QTest::newRow("top to bottom") << three << 0 << 2 << IdIndexes{{2, 2}, {3, 1}, {1, 0}};
        // After the move the order is unsaved, 1, 3; the unsaved row still takes index 2, so 1
        // gets 1 and 3 gets 0, and it gets no entry itself.
        QTest::newRow("rows without id are left out")
            << QList<Todo>{task(1, 1, 2), task(std::nullopt, 1, 1), task(3, 1, 0)} << 0 << 1
            << IdIndexes{{1, 1}, {3, 0}};
        // A target row past the end yields an empty map rather than a clamped move.
        QTest::newRow("out of range") << three << 0 << 3 << IdIndexes{};
    }

    void droppedRowsGetIndexesTopDown()
    {
        QFETCH(QList<Todo>, section);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(IdIndexes, expected);
        QCOMPARE(reorderedIndexes(section, from, to), expected);
    }

    void completionTimeShowsTheDayOnlyWhenItIsNotToday_data()
    {
        QTest::addColumn<QDateTime>("completed");
        QTest::addColumn<QString>("label");
        // With the current time on day 9 at noon, a same-day completion shows only hours and
        // minutes; any other day, even the same day a year earlier, gets a month/day prefix.
        QTest::newRow("today") << at(9, 8, 5) << u"08:05"_s;
        QTest::newRow("yesterday 23:50") << at(8, 23, 50) << u"3/8 23:50"_s;
        QTest::newRow("same day last year") << QDateTime(QDate(2025, 3, 9), QTime(7, 0)) << u"3/9 07:00"_s;
        // 16:30 UTC on day 8 reads 00:30 on day 9 only where local time is eight hours ahead of
        // UTC, so this row depends on the time zone the test runs in.
        QTest::newRow("UTC shown locally") << QDateTime(QDate(2026, 3, 8), QTime(16, 30), Qt::UTC)
                                           << u"00:30"_s;
    }

    void completionTimeShowsTheDayOnlyWhenItIsNotToday()
    {
        QFETCH(QDateTime, completed);
        QFETCH(QString, label);
        QCOMPARE(completedTimeLabel(completed, at(9, 12)), label);
    }

    void splitModeHasHysteresis_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<bool>("split");
        // From single mode 1010 is not enough and 1024 is; from split mode 1010 keeps it and 999
        // drops it.
        QTest::newRow("narrowing from 1100 to 1010 stays split") << QList<double>{1100, 1010} << true;
        QTest::newRow("widening from 900 to 1010 stays single") << QList<double>{900, 1010} << false;
        QTest::newRow("1024 turns it on") << QList<double>{900, 1024} << true;
        QTest::newRow("below 1000 turns it off") << QList<double>{1100, 999} << false;
    }

    void splitModeHasHysteresis()
    {
        QFETCH(QList<double>, widths);
        QFETCH(bool, split);
        // Each width gets the previous result, starting from single mode, so a first width of 1100
        // turns split on.
        bool on = false;
        for (double width : widths)
            on = nextSplitMode(on, width);
        QCOMPARE(on, split);
    }

    void modelMergesChangesRowByRow_data()
    {
        QTest::addColumn<Ids>("before");
        QTest::addColumn<Ids>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        // Expected counts for the diff of the second setTodos. For 1..5 becoming 6, 5, 3, 1, 7,
        // ids 6 and 7 are inserted, 2 and 4 removed, and two rows moved.
        QTest::newRow("new task on top") << Ids{1, 2, 3} << Ids{4, 1, 2, 3} << 1 << 0 << 0;
        QTest::newRow("bottom row dragged to the top") << Ids{1, 2, 3, 4} << Ids{4, 1, 2, 3} << 0 << 0 << 1;
        QTest::newRow("top row dragged to the bottom") << Ids{1, 2, 3, 4} << Ids{2, 3, 4, 1} << 0 << 0 << 1;
        QTest::newRow("middle row removed") << Ids{1, 2, 3} << Ids{1, 3} << 0 << 1 << 0;
        QTest::newRow("swap") << Ids{1, 2} << Ids{2, 1} << 0 << 0 << 1;
        QTest::newRow("everything at once") << Ids{1, 2, 3, 4, 5} << Ids{6, 5, 3, 1, 7} << 2 << 2 << 2;
        QTest::newRow("cleared") << Ids{1, 2} << Ids{} << 0 << 2 << 0;
    }

    void modelMergesChangesRowByRow()
    {
        QFETCH(Ids, before);
        QFETCH(Ids, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);
        TodoSectionModel model;
        // The tester checks every signal the model emits for consistency and reports failures
        // through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTodos(openTasks(before), at(9, 12));
        // Spies are attached after the first fill, so only the second setTodos is counted.
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setTodos(openTasks(after), at(9, 12));

        QCOMPARE(modelIds(model), after);
        QCOMPARE(inserts.size(), inserted);
        QCOMPARE(removals.size(), removed);
        QCOMPARE(moves.size(), moved);
        // The diff must never fall back to a full reset for these changes.
        QCOMPARE(resets.size(), 0);
    }

    void modelReportsAChangedTaskInPlace()
    {
        TodoSectionModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Task 1 has the higher index, so it is row 0.
        model.setTodos({named(1, u"写周报"_s, 2), named(2, u"买菜"_s, 1)}, at(9, 12));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

        // Only task 1's name changes, gaining a leading emoji; expected is a single dataChanged
        // for row 0, with the emoji split from the title.
        model.setTodos({named(1, u"📝 写周报"_s, 2), named(2, u"买菜"_s, 1)}, at(9, 12));

        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toModelIndex().row(), 0);
        QCOMPARE(inserts.size(), 0);
        const QModelIndex first = model.index(0);
        QCOMPARE(first.data(TodoSectionModel::EmojiRole).toString(), u"📝"_s);
        QCOMPARE(first.data(TodoSectionModel::TitleRole).toString(), u"写周报"_s);
    }

    void aTaskAwaitingItsEmojiShowsThePlaceholder()
    {
        TodoSectionModel model;
        model.setTodos({named(1, u"写周报"_s, 2), named(2, u"📝 写日报"_s, 1)}, at(9, 12));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        // Both ids are marked pending, but only the task without a leading emoji reports
        // PendingRole and an empty emoji; the spy still expects one dataChanged per id.
        model.setPending({1, 2});

        QVERIFY(model.index(0).data(TodoSectionModel::PendingRole).toBool());
        QVERIFY(!model.index(1).data(TodoSectionModel::PendingRole).toBool()); // it has its emoji already
        QCOMPARE(model.index(0).data(TodoSectionModel::EmojiRole).toString(), QString());
        QCOMPARE(changes.size(), 2);
    }

    void organiseActionsNeedTwoOpenTasks_data()
    {
        QTest::addColumn<QList<Todo>>("todos");
        QTest::addColumn<bool>("offered");
        // A done task does not count; organising is offered only with two uncompleted tasks, in
        // now or later.
        QTest::newRow("one open, one done") << QList<Todo>{task(1, 0, 1), task(2, 0, 0, at(8, 1))} << false;
        QTest::newRow("two now") << QList<Todo>{task(1, 0, 1), task(2, 0, 0)} << true;
        QTest::newRow("one now, one later") << QList<Todo>{task(1, 0, 1), task(2, 1, 0)} << true;
        QTest::newRow("two later") << QList<Todo>{task(1, 1, 1), task(2, 1, 0)} << true;
    }

    void organiseActionsNeedTwoOpenTasks()
    {
        QFETCH(QList<Todo>, todos);
        QFETCH(bool, offered);
        ListFixture f(todos);
        QCOMPARE(f.list->canOrganise(), offered);
    }

    void organiseModeOpensLaterAndClearsTheSelection()
    {
        // Tasks 1 and 2 are in now, 3 in later.
        ListFixture f(openTasks({1, 2}) << task(3, 1, 0));
        QVERIFY(!f.list->laterOpen());
        f.list->toggleChecked(1);
        QCOMPARE(f.list->checkedCount(), 0); // only in organise mode

        f.list->toggleOrganising();
        f.list->toggleChecked(1);
        f.list->toggleChecked(3);
        // While organising, later is open even though this toggle leaves laterExpanded false.
        f.list->toggleLaterExpanded();
        QVERIFY(f.list->laterOpen());
        QVERIFY(!f.list->laterExpanded());
        QCOMPARE(f.list->checkedCount(), 2);
        QVERIFY(f.list->nowModel()->index(0).data(TodoSectionModel::CheckedRole).toBool());

        // Leaving organise mode drops every check and closes later again.
        f.list->toggleOrganising();
        QCOMPARE(f.list->checkedCount(), 0);
        QVERIFY(!f.list->laterOpen());
        QVERIFY(!f.list->nowModel()->index(0).data(TodoSectionModel::CheckedRole).toBool());
    }

    void emptyAccountShowsTheSkeletonWhileLoadingThenTheEmptyState()
    {
        ListFixture f({});
        // Loading with no tasks shows the skeleton; once loading ends, the empty state replaces
        // it.
        f.h.notifier(todosProvider)->setState(TodosState{.todos = {}, .loading = true});
        QVERIFY(f.list->showSkeleton());
        QVERIFY(!f.list->showEmpty());
        f.h.notifier(todosProvider)->setState(TodosState{.todos = {}, .loading = false});
        QVERIFY(!f.list->showSkeleton());
        QVERIFY(f.list->showEmpty());
    }

    void offlineFollowsTheLastError()
    {
        ListFixture f(openTasks({1}));
        QVERIFY(!f.list->offline());
        // Setting a lastError turns offline on while the tasks stay the same.
        f.h.notifier(todosProvider)->setState(TodosState{.todos = openTasks({1}), .lastError = u"offline"_s});
        QVERIFY(f.list->offline());
    }

    void droppingARowSendsTheNewOrder()
    {
        ListFixture f(openTasks({1, 2, 3}));
        QSignalSpy moves(f.list->nowModel(), &QAbstractItemModel::rowsMoved);

        // Moves the bottom now row, id 3, to the top; the model reports one move and the provider
        // stores the top-down indexes 2, 1, 0.
        f.list->moveRow(0, 2, 0);

        QCOMPARE(modelIds(*f.list->nowModel()), (Ids{3, 1, 2}));
        QCOMPARE(moves.size(), 1);
        IdIndexes indexes;
        for (const Todo& todo : f.h.read(todosProvider).todos)
            indexes.insert(*todo.id(), todo.index().value_or(-1));
        QCOMPARE(indexes, (IdIndexes{{3, 2}, {1, 1}, {2, 0}}));
    }

    void droppingAListRowReordersItsSection_data()
    {
        QTest::addColumn<int>("listRow");
        QTest::addColumn<int>("rows");
        QTest::addColumn<IdIndexes>("expected");
        // The list: now 1, 2, 3, the "later" header, later 4, 5, 6.
        const IdIndexes unchanged {{1, 3}, {2, 2}, {3, 1}, {4, 3}, {5, 2}, {6, 1}};
        // Row 2 moved by -2 reaches row 0; now is renumbered 2, 1, 0 top-down while later keeps
        // its indexes.
        QTest::newRow("bottom now row to the top")
            << 2 << -2 << IdIndexes{{3, 2}, {1, 1}, {2, 0}, {4, 3}, {5, 2}, {6, 1}};
        // Row 0 moved by 5 would land in later, so it is clamped to the last now row, giving order
        // 2, 3, 1.
        QTest::newRow("now row dragged into later stops at the end of now")
            << 0 << 5 << IdIndexes{{2, 2}, {3, 1}, {1, 0}, {4, 3}, {5, 2}, {6, 1}};
        // Row 5 (task 5) moved by -4 would land in now, so it stops at the first later row, giving
        // order 5, 4, 6.
        QTest::newRow("later row dragged above its header stops at the top of later")
            << 5 << -4 << IdIndexes{{1, 3}, {2, 2}, {3, 1}, {5, 2}, {4, 1}, {6, 0}};
        // Dragging the header or dropping in place leaves every stored index untouched.
        QTest::newRow("the header is not a row") << 3 << 1 << unchanged;
        QTest::newRow("dropped where it was") << 4 << 0 << unchanged;
    }

    void droppingAListRowReordersItsSection()
    {
        QFETCH(int, listRow);
        QFETCH(int, rows);
        QFETCH(IdIndexes, expected);
        QList<Todo> todos = openTasks({1, 2, 3});
        todos << task(4, 1, 3) << task(5, 1, 2) << task(6, 1, 1);
        ListFixture f(todos);
        // Organising opens later, which the list layout above assumes.
        f.list->toggleOrganising();

        f.list->dropRow(listRow, rows);

        IdIndexes indexes;
        for (const Todo& todo : f.h.read(todosProvider).todos)
            indexes.insert(*todo.id(), todo.index().value_or(-1));
        QCOMPARE(indexes, expected);
    }

    void deletingCheckedTasksIsUndoneInReverse_data()
    {
        QTest::addColumn<Ids>("checked");
        QTest::addColumn<QString>("message");
        QTest::newRow("three") << Ids{5, 2, 4} << u"已删除 3 项"_s;
        QTest::newRow("one") << Ids{2} << u"已删除「任务2」"_s;
    }

    void deletingCheckedTasksIsUndoneInReverse()
    {
        QFETCH(Ids, checked);
        QFETCH(QString, message);
        // Task 4 is postponed, so the three-item row deletes across now and later.
        ListFixture f(QList<Todo>{task(1, 0, 5), task(2, 0, 4), task(3, 0, 3), task(4, 1, 2), task(5, 0, 1)});
        const Ids before = f.shown();
        f.list->toggleOrganising();
        for (qint64 id : checked)
            f.list->toggleChecked(id);
        QSignalSpy removals(f.list->nowModel(), &QAbstractItemModel::rowsRemoved);

        // The rows go at once, the checks clear and organise mode stays on, while the returned
        // coroutine is run only after the snack closes.
        auto deletion = f.list->_deleteChecked();
        QCOMPARE(f.list->checkedCount(), 0);
        QVERIFY(f.list->organising());
        QCOMPARE(f.shown().size(), before.size() - checked.size());
        QVERIFY(removals.size() >= 1);
        QVERIFY(f.snacks.current());
        QCOMPARE(f.snacks.current()->message(), message);

        // Closing through the snack's action undoes: running the deletion afterwards restores the
        // original order and sends no request.
        f.snacks.current()->close(NeoSnackClose::Action);
        run(std::move(deletion));
        QCOMPARE(f.shown(), before);
        QCOMPARE(f.h.service.requests().size(), 0);
    }

    void committedBatchDeletionReportsFailures_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("error");
        QTest::newRow("all sent") << 0 << QString();
        QTest::newRow("one refused") << 1 << u"有 1 项没删掉，已恢复"_s;
        QTest::newRow("all refused") << 3 << u"已恢复"_s;
    }

    void committedBatchDeletionReportsFailures()
    {
        QFETCH(int, refused);
        QFETCH(QString, error);
        ListFixture f(openTasks({1, 2, 3, 4}));
        const Ids doomed{1, 2, 3};
        // The first `refused` ids get a 500 reply, the rest a 204.
        for (qsizetype i = 0; i < doomed.size(); ++i)
            f.h.service.on(remove(doomed[i]), FakeReply::empty(i < refused ? 500 : 204));
        f.list->toggleOrganising();
        for (qint64 id : doomed)
            f.list->toggleChecked(id);

        auto deletion = f.list->_deleteChecked();
        // Closing by timeout commits the deletion instead of undoing it.
        f.snacks.current()->close(NeoSnackClose::Timeout);
        run(std::move(deletion));

        for (qint64 id : doomed)
            QCOMPARE(f.h.service.countOf(remove(id)), 1);
        QCOMPARE(f.shown().size(), 1 + refused);
        if (error.isEmpty()) {
            // With no failure, nothing is waiting or open in the snack queue.
            QCOMPARE(f.snacks.waiting() + (f.snacks.current() && !f.snacks.current()->isClosed()), 0);
        } else {
            // The failure snack may appear after the deletion returns, so the check waits for it;
            // partial and total refusals get different messages.
            QTRY_VERIFY(f.snacks.current() && !f.snacks.current()->isClosed());
            QCOMPARE(f.snacks.current()->title(), u"删除没成功"_s);
            QCOMPARE(f.snacks.current()->message(), error);
        }
    }

    void swipingLeftMovesBetweenSections_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<qint64>("statusAfter");
        QTest::newRow("postponed") << qint64(0) << true << qint64(1);
        QTest::newRow("brought back") << qint64(1) << true << qint64(0);
        QTest::newRow("refused stays put") << qint64(0) << false << qint64(0);
    }

    void swipingLeftMovesBetweenSections()
    {
        QFETCH(qint64, status);
        QFETCH(bool, saved);
        QFETCH(qint64, statusAfter);
        ListFixture f({task(1, status, 1), task(2, 0, 0)});
        const QJsonObject answer = v2Task(1, u"任务1"_s, {{u"status"_s, statusAfter}});
        // The server answer carries the new status; with a 500 no task comes back.
        f.h.service.on(patch(1), saved ? FakeReply::json(200, answer) : FakeReply::empty(500));

        // _swipe(id, false) returns whether the PATCH succeeded; on refusal the stored status is
        // kept and a snack reports it.
        QCOMPARE(run(f.list->_swipe(1, false)), saved);

        QCOMPARE(f.h.read(todosProvider).todos.front().status(), statusAfter);
        // Later's model follows the stored status.
        QCOMPARE(idsOf(f.list->laterModel()->todos()).contains(1), statusAfter == 1);
        if (saved) {
            QVERIFY(!f.snacks.current());
        } else {
            QVERIFY(f.snacks.current());
            QCOMPARE(f.snacks.current()->title(), u"推迟没成功"_s);
            QCOMPARE(f.snacks.current()->message(), u"已放回原位"_s);
        }
    }

    void swipingRightCompletesThroughTheFlow_data()
    {
        QTest::addColumn<bool>("organising");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<Ids>("asked");
        QTest::newRow("completed") << false << true << Ids{1};
        QTest::newRow("refused") << false << false << Ids{1};
        // In organise mode swiping right never calls the flow and is decided as not completed.
        QTest::newRow("organising does not swipe") << true << false << Ids{};
    }

    void swipingRightCompletesThroughTheFlow()
    {
        QFETCH(bool, organising);
        QFETCH(bool, completed);
        QFETCH(Ids, asked);
        Ids flowCalls;
        TodoListController::Ports ports;
        // Replaces the completion flow, recording which task it was asked about and answering
        // `completed`.
        ports.completeTodoFlow = [&](Todo todo) -> QCoro::Task<bool> {
            flowCalls.append(*todo.id());
            co_return completed;
        };
        ListFixture f(openTasks({1, 2}), ports);
        if (organising)
            f.list->toggleOrganising();
        // swipe starts the work without waiting for it, so swipeDecided is awaited with QTRY; it
        // carries the id and whether the task was completed.
        QSignalSpy decided(f.list.get(), &TodoListController::swipeDecided);

        f.list->swipe(1, true);

        QTRY_COMPARE(decided.size(), 1);
        QCOMPARE(decided[0][0].toLongLong(), 1);
        QCOMPARE(decided[0][1].toBool(), completed);
        QCOMPARE(flowCalls, asked);
    }

    void quickAddSendsOneTrimmedLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("creations");
        // Whitespace alone creates nothing; a pasted line break becomes a space and the ends are
        // trimmed.
        QTest::newRow("blank") << u"  \n "_s << 0;
        QTest::newRow("pasted line break") << u" 写周报\n买菜 "_s << 1;
    }

    void quickAddSendsOneTrimmedLine()
    {
        QFETCH(QString, typed);
        QFETCH(int, creations);
        ListFixture f({});
        // Reply for the created task; the emoji request gets an empty text, so no emoji is added.
        f.h.service.on(u"POST /api/v2/tasks"_s, FakeReply::json(201, QJsonObject{
            {u"items"_s, QJsonArray{v2Task(9, u"写周报 买菜"_s)}}, {u"pointsDelta"_s, 0}, {u"points"_s, 0}}));
        f.h.service.on(u"POST /api/v2/ai/emoji"_s, FakeReply::json(200, QJsonObject{{u"text"_s, u""_s}}));

        run(f.list->_submitQuickAdd(typed));

        QCOMPARE(f.h.service.countOf(u"POST /api/v2/tasks"_s), creations);
        // The adding flag is cleared whether or not anything was sent.
        QVERIFY(!f.list->adding());
        if (creations > 0) {
            const QJsonObject sent = f.h.service.requestsTo(u"POST /api/v2/tasks"_s).front().json().toObject();
            QVERIFY(QJsonDocument(sent).toJson(QJsonDocument::Compact).contains("写周报 买菜"));
            // The request body also carries this color string.
            QVERIFY(QJsonDocument(sent).toJson(QJsonDocument::Compact).contains("#FFFF7A6B"));
        }
    }

    void quickAddPresentsItsAwardOnce_data()
    {
        QTest::addColumn<int>("pointsDelta");
        QTest::addColumn<QList<AwardResult>>("presented");
        // Starting from 1000 points, the expected award pairs 1000 with 1200, which matches the
        // reply's points, 12, times 100, as 37 becomes 3700 in the completion test. Nothing earned
        // presents no award at all.
        QTest::newRow("points earned") << 2 << QList<AwardResult>{{1000, 1200, 100, false, false}};
        QTest::newRow("nothing earned") << 0 << QList<AwardResult>{};
    }

    void quickAddPresentsItsAwardOnce()
    {
        QFETCH(int, pointsDelta);
        QFETCH(QList<AwardResult>, presented);
        QList<AwardResult> awards;
        TodoListController::Ports ports;
        ports.presentAward = [&awards](const AwardResult& award) { awards.append(award); };
        ListFixture f({}, ports);
        f.h.notifier(pointsProvider)->set(1000);
        f.h.service.on(u"POST /api/v2/tasks"_s, FakeReply::json(201, QJsonObject{
            {u"items"_s, QJsonArray{v2Task(9, u"写周报"_s)}}, {u"pointsDelta"_s, pointsDelta},
            {u"points"_s, 10 + pointsDelta}}));
        f.h.service.on(u"POST /api/v2/ai/emoji"_s, FakeReply::json(200, QJsonObject{{u"text"_s, u""_s}}));

        QVERIFY(run(f.list->_submitQuickAdd(u"写周报"_s)));

        QCOMPARE(awards, presented);
        // Success shows the added snack whether or not points were earned.
        QCOMPARE(f.snacks.current()->title(), u"已添加"_s);
    }

    void swipingRightPresentsTheCompletionAward()
    {
        QList<AwardResult> awards;
        TodoListController::Ports ports;
        ports.presentAward = [&awards](const AwardResult& award) { awards.append(award); };
        ListFixture f(openTasks({1, 2}), ports);
        // 500 before; the completion reply reports 37 points, expected as 3700 after.
        f.h.notifier(pointsProvider)->set(500);
        QJsonObject completed = v2Task(1, u"任务1"_s);
        completed.insert(u"completedAt"_s, u"2026-03-09T00:10:00+08:00"_s);
        f.h.service.on(u"POST /api/v2/tasks/1/complete"_s, FakeReply::json(200, completion(completed, 37,
            QJsonArray{QJsonObject{{u"delta"_s, 5}, {u"reason"_s, u"task"_s}}})));
        // Completing also posts a focus change, stubbed here so it succeeds.
        f.h.service.on(u"POST /FocusItem/setfocus"_s, FakeReply::empty(200));

        QVERIFY(run(f.list->_swipe(1, true)));

        QCOMPARE(awards.size(), 1);
        QCOMPARE(awards[0].pointsBefore, 500);
        QCOMPARE(awards[0].pointsAfter, 3700);
        QVERIFY(awards[0].taskCompleted);
    }

    void failedQuickAddReportsAndKeepsNothing()
    {
        ListFixture f({});
        f.h.service.on(u"POST /api/v2/tasks"_s, FakeReply::empty(500));
        QSignalSpy finished(f.list.get(), &TodoListController::quickAddFinished);

        // A refused create returns false, emits quickAddFinished(false) once and asks the user to
        // check the network.
        QVERIFY(!run(f.list->_submitQuickAdd(u"写周报"_s)));

        QCOMPARE(finished.size(), 1);
        QVERIFY(!finished[0][0].toBool());
        QVERIFY(f.snacks.current());
        QCOMPARE(f.snacks.current()->title(), u"保存失败"_s);
        QCOMPARE(f.snacks.current()->message(), u"请检查网络后重试"_s);
    }

    void splitSelectionFollowsTheList()
    {
        ListFixture f({task(1, 0, 0, at(8, 1)), task(2, 1, 3), task(3, 0, 2)});
        // Above the split threshold a task is selected by default.
        f.list->setWidth(1100);
        QCOMPARE(f.list->selectedId(), 2); // first open task of the list
        f.list->select(3);
        // When the selected task disappears, selection falls back to the default again.
        f.h.notifier(todosProvider)->replaceAll({task(1, 0, 0, at(8, 1)), task(2, 1, 3)});
        QCOMPARE(f.list->selectedId(), 2);
        // Back in single mode nothing is selected, reported as -1.
        f.list->setWidth(800);
        QCOMPARE(f.list->selectedId(), -1);
    }
};

QTEST_GUILESS_MAIN(TestTodoList)
#include "tst_todo_list.moc"
