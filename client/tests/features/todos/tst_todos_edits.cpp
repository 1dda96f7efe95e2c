#include "core/app_messages.h"
#include "features/todos/application/emoji_pending_notifier.h"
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

const QString kCreate = u"POST /api/v2/tasks"_s;
const QString kEmoji = u"POST /api/v2/ai/emoji"_s;

// Updates go to the v2 task path, and deletions go to the FocusItem path below.
QString patch(qint64 id)
{
    return u"PATCH /api/v2/tasks/%1"_s.arg(id);
}

QString remove(qint64 id)
{
    return u"DELETE /FocusItem/%1"_s.arg(id);
}

// index is left unset by default; addTodoCreatesOneTaskPerLine relies on a task without one.
Todo task(qint64 id, const QString& name, std::optional<qint64> index = std::nullopt)
{
    return Todo({.name = name, .id = id, .content = u""_s, .level = 1, .status = 0, .index = index,
        .color = u"4294967295"_s});
}

// A task without a name shows up as an empty string, so a list can be compared as plain text.
QStringList names(const QList<Todo>& todos)
{
    QStringList out;
    for (const Todo& todo : todos)
        out.append(todo.name().value_or(QString()));
    return out;
}

QStringList shownNames(LogicHarness& h)
{
    return names(h.read(todosProvider).todos);
}

} // namespace

class TestTodosEdits : public QObject {
    Q_OBJECT

private slots:
    // A refused reply shows a "保存失败" message carrying the server's text. A dropped connection
    // shows no message at all.
    void aFailedOptimisticUpdateRestoresTheWholeEarlierList_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << FakeReply::json(422, v2Error(u"BAD_NAME"_s, u"名字太长"_s)) << u"名字太长"_s;
        QTest::newRow("no connection") << FakeReply::dropped() << QString();
    }

    void aFailedOptimisticUpdateRestoresTheWholeEarlierList()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task(1, u"A"_s), task(2, u"B"_s), task(3, u"C"_s)});
        std::optional<AppMessage> shown;
        // Keeps the newest app message; the listener's second argument is the new value.
        auto subscription = h.container->listen(appMessageProvider,
            [&](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) { shown = next; });

        h.service.on(patch(1), reply);
        // The update is held, so the optimistic name is already shown while the request waits.
        h.service.hold(patch(1));
        auto op = todos->updateOptimistic(task(1, u"A2"_s));
        QCOMPARE(shownNames(h), (QStringList{u"A2"_s, u"B"_s, u"C"_s}));
        QTRY_COMPARE(h.service.waiting(patch(1)), 1);
        // Task 3 is removed while the update is in flight. After the failure the whole earlier
        // list A, B, C comes back, including C.
        todos->replaceAll(removeById(h.read(todosProvider).todos, 3)); // another operation meanwhile
        h.service.release(patch(1));

        QVERIFY(!run(std::move(op)));
        QCOMPARE(shownNames(h), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(shown.has_value(), !message.isEmpty());
        if (shown) {
            QCOMPARE(shown->title(), u"保存失败"_s);
            QCOMPARE(shown->message(), message);
        }
    }

    void anAcceptedUpdateKeepsWhatTheServiceLeftOut()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        // level, owner, templateId and color are set here but the v2 answer lacks them, so each
        // one must survive the update.
        const Todo mine = Todo({.name = u"A"_s, .id = 1, .level = 3, .owner = 9, .index = 5, .color = u"123"_s,
            .templateId = 4});
        todos->replaceAll({mine, task(2, u"B"_s)});
        h.notifier(focusTodoProvider)->setState(mine);
        // The v2 answer has no level, colour, owner or template, and its own sort position.
        h.service.on(patch(1), FakeReply::json(200, v2Task(1, u"A 改"_s, {{u"sortIndex"_s, 1}})));

        const std::optional<Todo> stored = run(todos->updateAndReturn(mine.copyWith({.name = u"A 改"_s})));
        QVERIFY(stored);
        QCOMPARE(stored->level(), 3);
        QCOMPARE(stored->owner(), 9);
        QCOMPARE(stored->templateId(), 4);
        QCOMPARE(stored->color(), u"123"_s);
        QCOMPARE(stored->index(), 5); // the local position wins
        QCOMPARE(shownNames(h), (QStringList{u"A 改"_s, u"B"_s}));
        // The focus copy follows the stored version, not the stale one.
        QCOMPARE(h.read(focusTodoProvider)->name(), u"A 改"_s);
        const QJsonObject body = h.service.requestsTo(patch(1)).first().json().toObject();
        QCOMPARE(body.value(u"name"_s).toString(), u"A 改"_s);
        // A plain rename must not send the completed field.
        QVERIFY(!body.contains(u"completed"_s));
    }

    // Two stagings, v0 to v1 and then v1 to v2, are expected to produce one PATCH named v2. A
    // refusal goes back to v0, not to v1.
    void onlyTheLastStagedVersionIsSent_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << FakeReply::json(200, v2Task(1, u"v2"_s)) << true << u"v2"_s;
        QTest::newRow("refused shows the version before the first staging")
            << FakeReply::json(500, v2Error(u"X"_s, u"坏了"_s)) << false << u"v0"_s;
    }

    void onlyTheLastStagedVersionIsSent()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo v0 = task(1, u"v0"_s);
        const Todo v1 = task(1, u"v1"_s);
        const Todo v2 = task(1, u"v2"_s);
        todos->replaceAll({v0});
        todos->stageUpdate(v0, v1);
        todos->stageUpdate(v1, v2);
        QCOMPARE(shownNames(h), QStringList{u"v2"_s});
        QCOMPARE(h.service.requests().size(), 0); // nothing is sent while staged

        h.service.on(patch(1), reply);
        QCOMPARE(run(todos->commitStagedUpdate(1)), ok);
        QCOMPARE(h.service.countOf(patch(1)), 1);
        QCOMPARE(h.service.requests().first().json().toObject().value(u"name"_s).toString(), u"v2"_s);
        QCOMPARE(shownNames(h), QStringList{shown});
        // Both outcomes clear the staged entry.
        QVERIFY(!todos->hasStagedUpdate(1));
    }

    // Each commit takes its entry out before it waits. A second commit, or the flush, then finds
    // nothing to send and returns true, so each route is called exactly once.
    void aCommitTakesItsEntryOutBeforeItsFirstWait()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo b = task(2, u"B"_s);
        todos->replaceAll({task(1, u"A"_s), b});
        todos->stageDelete(task(1, u"A"_s));
        todos->stageUpdate(b, task(2, u"B2"_s));
        h.service.on(remove(1), FakeReply::empty(204));
        h.service.on(patch(2), FakeReply::json(200, v2Task(2, u"B2"_s)));
        h.service.hold(remove(1));
        h.service.hold(patch(2));

        auto deleting = todos->commitStagedDelete(1);
        auto updating = todos->commitStagedUpdate(2);
        auto flushing = todos->flushPendingEdits();
        // Both held requests must be waiting before the repeat commits run, so the entries have
        // already been taken out.
        QTRY_COMPARE(h.service.waiting(remove(1)) + h.service.waiting(patch(2)), 2);
        QVERIFY(run(todos->commitStagedDelete(1))); // already on its way: nothing to do
        QVERIFY(run(todos->commitStagedUpdate(2)));
        h.service.release(remove(1));
        h.service.release(patch(2));
        QVERIFY(run(std::move(deleting)));
        QVERIFY(run(std::move(updating)));
        run(std::move(flushing));

        QCOMPARE(h.service.countOf(remove(1)), 1);
        QCOMPARE(h.service.countOf(patch(2)), 1);
        QCOMPARE(shownNames(h), QStringList{u"B2"_s});
    }

    // Deleting 2, 4 and 5 leaves A, C. Undoing 5, then 4, then 2 puts each back where it was,
    // giving A, B, C, D, E. A further undo of 2 changes nothing and sends nothing.
    void undoingABatchInReverseOrderRestoresEveryPosition()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task(1, u"A"_s), task(2, u"B"_s), task(3, u"C"_s), task(4, u"D"_s), task(5, u"E"_s)});
        const QList<qint64> batch{2, 4, 5};
        for (const qint64 id : batch)
            todos->stageDelete(*findTodo(h.read(todosProvider).todos, id));
        QCOMPARE(shownNames(h), (QStringList{u"A"_s, u"C"_s}));
        for (auto it = batch.crbegin(); it != batch.crend(); ++it)
            todos->undoStagedDelete(*it);
        QCOMPARE(shownNames(h), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
        todos->undoStagedDelete(2); // nothing left to undo
        QCOMPARE(h.read(todosProvider).todos.size(), 5);
        QCOMPARE(h.service.requests().size(), 0);
    }

    // A 500 or a dropped connection fails the deletion, and so does a 200, since the tests treat
    // only 204 as a deletion's answer. If the list shrank to A in the meantime, C is put back next
    // to it, giving A, C.
    void aFailedDeleteCommitPutsTheTaskBack_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("listShrinks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("refused") << FakeReply::empty(500) << false << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
        QTest::newRow("200 is not the answer of a deletion") << FakeReply::empty(200) << false
                                                             << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
        QTest::newRow("no connection, list shorter meanwhile") << FakeReply::dropped() << true
                                                               << QStringList{u"A"_s, u"C"_s};
    }

    void aFailedDeleteCommitPutsTheTaskBack()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, listShrinks);
        QFETCH(QStringList, expected);
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task(1, u"A"_s), task(2, u"B"_s), task(3, u"C"_s), task(4, u"D"_s)});
        todos->stageDelete(task(3, u"C"_s));
        if (listShrinks)
            todos->replaceAll({task(1, u"A"_s)});
        h.service.on(remove(3), reply);
        QVERIFY(!run(todos->commitStagedDelete(3)));
        QCOMPARE(shownNames(h), expected);
    }

    // Staged in the order delete 3, update 2, delete 1. The flush sends the deletions in staging
    // order and then the update, so the routes are remove(3), remove(1), patch(2).
    void flushingCommitsDeletionsThenUpdates()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo b = task(2, u"B"_s);
        todos->replaceAll({task(1, u"A"_s), b, task(3, u"C"_s)});
        h.notifier(focusTodoProvider)->setState(task(3, u"C"_s));
        todos->stageDelete(task(3, u"C"_s));
        todos->stageUpdate(b, task(2, u"B2"_s));
        todos->stageDelete(task(1, u"A"_s));
        h.service.on(remove(1), FakeReply::empty(204));
        h.service.on(remove(3), FakeReply::empty(204));
        h.service.on(patch(2), FakeReply::json(200, v2Task(2, u"B2"_s)));

        run(todos->flushPendingEdits());
        QCOMPARE(h.service.routes(), (QStringList{remove(3), remove(1), patch(2)}));
        QCOMPARE(shownNames(h), QStringList{u"B2"_s});
        QVERIFY(!h.read(focusTodoProvider)); // the deleted focus task is no longer the focus
        todos->undoStagedDelete(3); // the snack's undo comes too late
        QCOMPARE(shownNames(h), QStringList{u"B2"_s});
    }

    void revertingAStagedPart()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        const Todo v0 = task(1, u"v0"_s);
        todos->replaceAll({v0});
        // Returns a step that copies a task under a new name, for revertStagedPart to apply.
        const auto rename = [](const QString& name) { return [name](const Todo& t) { return t.copyWith({.name = name}); }; };

        // Still staged: the inverse is staged too, and the first previous version is kept.
        todos->stageUpdate(v0, task(1, u"v1"_s));
        // While v0 to v1 is staged, reverting changes only what is shown; the first previous
        // version, v0, is kept, so a failed commit shows v0.
        todos->revertStagedPart(1, rename(u"v0 again"_s));
        QCOMPARE(shownNames(h), QStringList{u"v0 again"_s});
        QCOMPARE(h.service.requests().size(), 0);
        h.service.on(patch(1), FakeReply::json(500, v2Error(u"X"_s, u"坏了"_s)));
        QVERIFY(!run(todos->commitStagedUpdate(1)));
        QCOMPARE(shownNames(h), QStringList{u"v0"_s});

        // Already sent: the inverse goes out as a change of its own.
        h.service.on(patch(1), FakeReply::json(200, v2Task(1, u"v0 fixed"_s)));
        // Nothing is staged after the failed commit, so the revert is sent as its own PATCH. That
        // makes two PATCH requests in all: the failed commit and this one.
        todos->revertStagedPart(1, rename(u"v0 fixed"_s));
        QTRY_COMPARE(shownNames(h), QStringList{u"v0 fixed"_s});
        QCOMPARE(h.service.countOf(patch(1)), 2);
    }

    // The service refuses, but the local indexes stay at 2, 1, 3. The body maps each task id, as a
    // string, to its new index.
    void reorderKeepsTheLocalOrderEvenWhenRefused()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task(1, u"A"_s, 1), task(2, u"B"_s, 2), task(3, u"C"_s, 3)});
        h.service.on(u"PUT /FocusItem/updateindex"_s, FakeReply::empty(500));
        QVERIFY(!run(todos->reorder({{1, 2}, {2, 1}})));
        const QList<Todo> shown = h.read(todosProvider).todos;
        QCOMPARE(shown[0].index(), 2);
        QCOMPARE(shown[1].index(), 1);
        QCOMPARE(shown[2].index(), 3);
        const QJsonObject body = h.service.requests().first().json().toObject();
        QCOMPARE(body, (QJsonObject{{u"1"_s, 2}, {u"2"_s, 1}}));
    }

    // Task 20 is not in the list. Reopening appends it at the end with no completion time and
    // sends completed: false.
    void reopeningATaskFromTheCompletedList()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task(1, u"A"_s)});
        const Todo done = task(20, u"旧任务"_s).copyWith({.completeTime = h.now});
        h.service.on(patch(20), FakeReply::json(200, v2Task(20, u"旧任务"_s)));
        QVERIFY(run(todos->reopen(done)));
        QCOMPARE(shownNames(h), (QStringList{u"A"_s, u"旧任务"_s}));
        QVERIFY(!h.read(todosProvider).todos.last().completeTime());
        QCOMPARE(h.service.requests().first().json().toObject().value(u"completed"_s), QJsonValue(false));
    }

    void addTodoCreatesOneTaskPerLine()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task(1, u"A"_s, 4), task(2, u"B"_s, 7), task(3, u"C"_s)});
        h.service.on(kCreate, FakeReply::json(201, QJsonObject{
            {u"items"_s, QJsonArray{v2Task(10, u"读书"_s), v2Task(11, u"跑步"_s)}},
            {u"pointsDelta"_s, 0}, {u"points"_s, 0}}));
        h.service.on(kEmoji, FakeReply::json(200, QJsonObject{{u"text"_s, u""_s}}));

        // The text " 读书 \n   \n跑步" is trimmed line by line and the blank line is dropped, so one
        // POST carries two items. The colour is the decimal form of 0xFFFF7A6B and is expected
        // back in the request as "#FFFF7A6B".
        QVERIFY(run(todos->addTodo(QString::number(0xFFFF7A6Bu), u" 读书 \n   \n跑步"_s)));
        QCOMPARE(shownNames(h), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"读书"_s, u"跑步"_s}));
        const QList<Todo> shown = h.read(todosProvider).todos;
        // The existing indexes are 4, 7 and none, so both new tasks get 8, one above the highest.
        QCOMPARE(shown[3].index(), 8);
        QCOMPARE(shown[4].index(), 8);
        QCOMPARE(shown[3].level(), 1);
        const QJsonArray items = h.service.requestsTo(kCreate).first().json().toObject().value(u"items"_s).toArray();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].toObject().value(u"name"_s).toString(), u"读书"_s);
        QCOMPARE(items[0].toObject().value(u"color"_s).toString(), u"#FFFF7A6B"_s);
        QCOMPARE(items[1].toObject().value(u"status"_s).toInt(), 0);
        // pointsDelta 0 leaves no creation award.
        QVERIFY(!todos->lastCreateAward());
    }

    void addTodoWithNothingToAdd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks and line breaks") << u"  \n \r\n\t"_s;
    }

    // Empty or blank text returns false. The short wait gives any late request, such as an emoji
    // request, time to show up, and none must.
    void addTodoWithNothingToAdd()
    {
        QFETCH(QString, text);
        LogicHarness h;
        QVERIFY(!run(h.notifier(todosProvider)->addTodo(u"1"_s, text)));
        QTest::qWait(20);
        QCOMPARE(h.service.requests().size(), 0);
    }

    void aFailedCreationAddsNothing()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        h.service.on(kCreate, FakeReply::json(200, QJsonObject{{u"items"_s, QJsonArray{v2Task(10, u"读书"_s)}}}));
        h.service.on(kEmoji, FakeReply::json(200, QJsonObject{{u"text"_s, u""_s}}));
        // The created items come back with status 200 instead of 201, so the creation counts as
        // failed and nothing is added.
        QVERIFY(!run(todos->addTodo(u"1"_s, u"读书"_s))); // 200 is not a creation
        QVERIFY(h.read(todosProvider).todos.isEmpty());
    }

    // pointsDelta 2 with points 12 sets the balance to 1200, up from 1000, and leaves that award
    // for lastCreateAward.
    void creationThatEarnsPointsLeavesAnAward()
    {
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        h.notifier(pointsProvider)->set(1000);
        h.service.on(kCreate, FakeReply::json(201, QJsonObject{{u"items"_s, QJsonArray{v2Task(10, u"读书"_s)}},
            {u"pointsDelta"_s, 2}, {u"points"_s, 12}}));
        QVERIFY(run(todos->createAndReturn({task(0, u"读书"_s).copyWith({.index = 3})})));
        QCOMPARE(h.read(pointsProvider), 1200);
        QCOMPARE(todos->lastCreateAward(), (AwardResult{1000, 1200, 100, false, false}));
        // The new task keeps the index it was requested with, 3, since none came back.
        QCOMPARE(h.read(todosProvider).todos.first().index(), 3);
        QCOMPARE(h.read(todosProvider).todos.first().level(), 1); // the requested level when none came back
    }

    // The emoji answer "📚,2" turns "读书" into "📚 读书" at level 2 through one PATCH, but only when
    // the user has not renamed, staged or deleted the task meanwhile. An empty answer, or a null
    // one (which becomes a 500), changes nothing.
    void lateAiEmojisNeverOverwriteTheUser_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("emojiText");
        QTest::addColumn<QString>("finalName");
        QTest::addColumn<bool>("patched");
        QTest::newRow("applied") << QString() << u"📚,2"_s << u"📚 读书"_s << true;
        QTest::newRow("renamed meanwhile") << u"rename"_s << u"📚,2"_s << u"读小说"_s << false;
        QTest::newRow("staged meanwhile") << u"stage"_s << u"📚,2"_s << u"读书（暂存）"_s << false;
        QTest::newRow("deleted meanwhile") << u"delete"_s << u"📚,2"_s << QString() << false;
        QTest::newRow("no emoji in the answer") << QString() << u""_s << u"读书"_s << false;
        QTest::newRow("the AI request fails") << QString() << QString() << u"读书"_s << false;
    }

    void lateAiEmojisNeverOverwriteTheUser()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, emojiText);
        QFETCH(QString, finalName);
        QFETCH(bool, patched);
        LogicHarness h;
        auto todos = h.notifier(todosProvider);
        h.service.on(kCreate, FakeReply::json(201, QJsonObject{{u"items"_s, QJsonArray{v2Task(10, u"读书"_s)}}}));
        // A null emojiText makes the AI request fail with a 500; an empty one is a successful
        // answer with no emoji.
        h.service.on(kEmoji, emojiText.isNull() ? FakeReply::empty(500)
                                                : FakeReply::json(200, QJsonObject{{u"text"_s, emojiText}}));
        h.service.hold(kEmoji);

        // addTodo finishes while the emoji request is still held, and the new task 10 is listed as
        // waiting for its emoji.
        QVERIFY(run(todos->addTodo(u"1"_s, u"读书"_s)));
        QTRY_COMPARE(h.service.waiting(kEmoji), 1);
        QCOMPARE(h.read(emojiPendingProvider), QSet<qint64>{10});

        const Todo created = *findTodo(h.read(todosProvider).todos, 10);
        if (meanwhile == u"rename"_s) {
            h.service.on(patch(10), FakeReply::json(200, v2Task(10, u"读小说"_s)));
            QVERIFY(run(todos->update(created.copyWith({.name = u"读小说"_s}))));
            // The rename's own PATCH is cleared from the log, so the later count sees only a PATCH
            // coming from the emoji.
            h.service.clearRequests();
        } else if (meanwhile == u"stage"_s) {
            todos->stageUpdate(created, created.copyWith({.name = u"读书（暂存）"_s}));
        } else if (meanwhile == u"delete"_s) {
            todos->stageDelete(created);
        }
        // The reply the emoji PATCH would get, registered only now so that the rename above got
        // its own reply.
        h.service.on(patch(10), FakeReply::json(200, v2Task(10, u"📚 读书"_s, {{u"level"_s, 2}})));
        h.service.release(kEmoji);
        // Every row, including the failing one, must clear the pending mark.
        QTRY_VERIFY(h.read(emojiPendingProvider).isEmpty());
        if (patched) {
            QTRY_COMPARE(h.service.countOf(patch(10)), 1);
        } else {
            QTest::qWait(50); // room for a change that must not come
            QCOMPARE(h.service.countOf(patch(10)), 0);
        }
        const std::optional<Todo> shown = findTodo(h.read(todosProvider).todos, 10);
        // A deleted task is absent, and it compares as an empty name.
        QCOMPARE(shown ? shown->name().value_or(QString()) : QString(), finalName);
        if (patched) {
            const QJsonObject body = h.service.requestsTo(patch(10)).first().json().toObject();
            QCOMPARE(body.value(u"name"_s).toString(), u"📚 读书"_s);
            QCOMPARE(body.value(u"level"_s).toInt(), 2);
        }
    }
};

// No window is created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTodosEdits)
#include "tst_todos_edits.moc"
