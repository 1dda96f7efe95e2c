#include "core/app_messages.h"
#include "features/rewards/application/reward_items_notifier.h"
#include "features/rewards/application/reward_pool_notifier.h"
#include "features/tips/application/tips_state_notifier.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/server_clock.h"
#include "features/todos/application/todo_list.h"
#include "features/todos/application/todos_notifier.h"
#include "features/user/application/current_user.h"
#include "features/user/application/signed_in_name.h"

#include "logic_harness.h"

#include <QJsonDocument>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

// Every scripted reply, hold, release and request check in these tests is keyed by this exact
// text.
const QString kMyData = u"GET /FocusItem/getmydataV2"_s;

// Flattens tasks to their names in order, so a whole list compares in one QCOMPARE; a task without
// a name gives an empty string and keeps its position.
QStringList names(const QList<Todo>& todos)
{
    QStringList out;
    for (const Todo& todo : todos)
        out.append(todo.name().value_or(QString()));
    return out;
}

QByteArray cacheText(const QJsonObject& bundleJson)
{
    return QJsonDocument(bundleJson).toJson(QJsonDocument::Compact);
}

// The bundle of account "alice": three tasks, task 2 completed, and a focus mark on `focusId`.
QJsonObject aliceBundle(qint64 focusId = 1, qint64 points = 12345)
{
    // Task 2 is marked done by its completeTime, which focusFollowsTheBundle relies on: a focus
    // pointing at it is expected to clear.
    QJsonObject done = v1Todo(2, u"已完成"_s, 2);
    done.insert(u"completeTime"_s, u"2026-03-08T10:00:00Z"_s);
    // A single tip, so tipsStateProvider is expected to hold exactly one after a load.
    const QJsonArray tips{QJsonObject{{u"content"_s, u"先做五分钟"_s}, {u"confirmation"_s, u"好"_s}}};
    // Pool 4 comes before pool 5, and aBundleIsFannedOutToEveryHolder expects the first pool to be
    // chosen; reordering this array changes that expectation.
    return bundle(v1User(u"alice"_s, points, focusId, tips),
        QJsonArray{v1Todo(1, u"写周报"_s, 1), done, v1Todo(3, u"买菜"_s, 3)},
        QJsonArray{QJsonObject{{u"name"_s, u"奶茶"_s}, {u"id"_s, 8}, {u"level"_s, 1}, {u"owner"_s, 1}}},
        QJsonArray{QJsonObject{{u"id"_s, 4}, {u"rewards"_s, QJsonArray{u"奶茶"_s, u"看剧"_s}}, {u"owner"_s, 1}},
            QJsonObject{{u"id"_s, 5}, {u"rewards"_s, QJsonArray{u"别的池"_s}}, {u"owner"_s, 1}}});
}

} // namespace

// Each slot builds its own LogicHarness, so no state carries over between rows or tests.
class TestTodosLoading : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a clock instant and the key todayKey is expected to return, year, month and
    // day in local time.
    void todayKeyIsTheLocalDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        QTest::newRow("ninth of March, just after midnight") << QDateTime(QDate(2026, 3, 9), QTime(0, 5))
                                                             << u"20260309"_s;
        // At 23:59:59 the key must not roll over into the next year.
        QTest::newRow("last second of the year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))
                                                 << u"20261231"_s;
        // 16:30 UTC on the 8th is 00:30 on the 9th in the tests' time zone.
        QTest::newRow("a UTC clock still gives the local day")
            << QDateTime(QDate(2026, 3, 8), QTime(16, 30), Qt::UTC) << u"20260309"_s;
    }

    void todayKeyIsTheLocalDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        LogicHarness h;
        // The harness clock is set before todayKey is called, so the key comes from the row's
        // instant.
        h.now = now;
        QCOMPARE(h.notifier(todosProvider)->todayKey(), key);
    }

    // Holds the reply so the loading flag can be seen while the request is in flight, then
    // releases it and checks every provider the bundle feeds.
    void aBundleIsFannedOutToEveryHolder()
    {
        LogicHarness h;
        h.service.on(kMyData, FakeReply::json(200, aliceBundle()));
        h.service.hold(kMyData);
        auto todos = h.notifier(todosProvider);
        auto fetch = todos->fetchAllTodos();
        QVERIFY(h.read(todosProvider).loading);
        // Waits until the request has actually reached the fake service, so release is not issued
        // before anything is waiting on it.
        QTRY_COMPARE(h.service.waiting(kMyData), 1);
        h.service.release(kMyData);
        run(std::move(fetch));

        const TodosState& state = h.read(todosProvider);
        QCOMPARE(names(state.todos), (QStringList{u"写周报"_s, u"已完成"_s, u"买菜"_s}));
        QVERIFY(!state.loading);
        QVERIFY(!state.lastError);
        // The day key travels as the TodayStr query item; 20260309 follows from the harness's
        // clock, since this test does not set h.now.
        QCOMPARE(h.service.requestsTo(kMyData).first().query.queryItemValue(u"TodayStr"_s), u"20260309"_s);
        QCOMPARE(h.read(currentUserProvider)->name(), u"alice"_s);
        // 12345 and the focus id 1 below are aliceBundle's default arguments.
        QCOMPARE(h.read(pointsProvider), 12345);
        QCOMPARE(h.read(rewardItemsProvider).size(), 1);
        QCOMPARE(h.read(rewardPoolProvider)->id(), 4); // the first pool
        QCOMPARE(h.read(focusTodoProvider)->id(), 1);
        QCOMPARE(h.read(tipsStateProvider).tips.size(), 1);
        // The service's clock is 16:05 UTC (00:05 local) of the same instant as the local clock.
        QCOMPARE(h.read(serverClockProvider), 28801);
        // The fresh bundle went to the cache as it came.
        const auto cached = QJsonDocument::fromJson(h.preferences->getString(u"todo_data"_s).value_or(QString()).toUtf8());
        // Three items show the whole bundle was stored, the completed task included.
        QCOMPARE(cached.object().value(u"items"_s).toArray().size(), 3);
    }

    // Rows give the user to put in the bundle, the focus name set beforehand (empty means none)
    // and the focus name expected afterwards (empty means no focus).
    void focusFollowsTheBundle_data()
    {
        QTest::addColumn<QJsonValue>("user");
        QTest::addColumn<QString>("focusBefore");
        QTest::addColumn<QString>("focusAfter");
        // An open target (id 3) becomes the focus; a completed target (id 2) or one not in the
        // list (id 99) clears the earlier focus.
        QTest::newRow("focus on an open task") << QJsonValue(v1User(u"alice"_s, 0, 3)) << QString() << u"买菜"_s;
        QTest::newRow("focus on a completed task") << QJsonValue(v1User(u"alice"_s, 0, 2)) << u"旧的"_s << QString();
        QTest::newRow("focus on an unknown task") << QJsonValue(v1User(u"alice"_s, 0, 99)) << u"旧的"_s << QString();
        // A null user leaves the focus untouched but, as checked below, resets points, tips and
        // the current user.
        QTest::newRow("no user leaves the focus alone") << QJsonValue() << u"旧的"_s << u"旧的"_s;
    }

    void focusFollowsTheBundle()
    {
        QFETCH(QJsonValue, user);
        QFETCH(QString, focusBefore);
        QFETCH(QString, focusAfter);
        LogicHarness h;
        QJsonObject answer = aliceBundle();
        answer.insert(u"user"_s, user);
        h.service.on(kMyData, FakeReply::json(200, answer));
        if (!focusBefore.isEmpty())
            h.notifier(focusTodoProvider)->setState(Todo({.name = focusBefore, .id = 50}));
        // Points start at 777 so the null-user row shows they were reset to 0, not merely never
        // set.
        h.notifier(pointsProvider)->set(777);
        run(h.notifier(todosProvider)->fetchAllTodos());
        const std::optional<Todo> focus = h.read(focusTodoProvider);
        QCOMPARE(focus ? focus->name().value_or(QString()) : QString(), focusAfter);
        if (user.isNull()) {
            QCOMPARE(h.read(pointsProvider), 0);
            QVERIFY(h.read(tipsStateProvider).tips.isEmpty());
            QVERIFY(!h.read(currentUserProvider));
        }
    }

    // Each failure, a dropped connection, a 401 with no body, a 500 with text or a JSON array
    // where an object is expected, is expected to set lastError to "offline" and raise a message.
    void failedFetchesKeepTheList_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("message");
        QTest::newRow("no connection") << FakeReply::dropped() << true;
        QTest::newRow("expired token") << FakeReply::empty(401) << true;
        QTest::newRow("server error") << FakeReply::raw(500, "oops") << true;
        QTest::newRow("array body") << FakeReply::json(200, QJsonArray{1, 2}) << true;
    }

    void failedFetchesKeepTheList()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, message);
        LogicHarness h;
        h.preferences->setString(u"todo_data"_s, QString::fromUtf8(cacheText(aliceBundle())));
        auto todos = h.notifier(todosProvider);
        // The cached bundle is loaded first, so there is a list for the failure to keep.
        run(todos->fetchLocal());
        QCOMPARE(h.read(todosProvider).todos.size(), 3);

        std::optional<AppMessage> shown;
        // The listener keeps only the newest message; the subscription is held in a local so it
        // lasts through the fetch.
        auto subscription = h.container->listen(appMessageProvider,
            [&](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) { shown = next; });
        h.service.on(kMyData, reply);
        run(todos->fetchAllTodos());

        const TodosState& state = h.read(todosProvider);
        QCOMPARE(state.lastError, u"offline"_s);
        QVERIFY(!state.loading);
        QCOMPARE(state.todos.size(), 3); // the cached list stays on screen
        // The points from the cache survive the failure as well.
        QCOMPARE(h.read(pointsProvider), 12345);
        QCOMPARE(shown.has_value(), message);
        if (shown) {
            QCOMPARE(shown->title(), u"提示"_s);
            QCOMPARE(shown->message(), u"网络连接失败"_s);
        }
    }

    // A bundle that is valid JSON but has an unparsable time is expected to clear the list, user,
    // points and reward pool, reset lastError and raise no message, unlike the network failures
    // above.
    void anUnreadableBundleEmptiesEverything()
    {
        LogicHarness h;
        h.preferences->setString(u"todo_data"_s, QString::fromUtf8(cacheText(aliceBundle())));
        auto todos = h.notifier(todosProvider);
        run(todos->fetchLocal());
        // lastError is forced to "offline" first, so the test can see the unreadable bundle clear
        // it.
        todos->setState(todos->state().copyWith({.lastError = u"offline"_s}));

        QJsonObject broken = aliceBundle();
        broken.insert(u"time"_s, u"not a date"_s);
        h.service.on(kMyData, FakeReply::json(200, broken));
        std::optional<AppMessage> shown;
        auto subscription = h.container->listen(appMessageProvider,
            [&](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) { shown = next; });
        run(todos->fetchAllTodos());

        QVERIFY(h.read(todosProvider).todos.isEmpty());
        QVERIFY(!h.read(todosProvider).lastError);
        QVERIFY(!h.read(currentUserProvider));
        QCOMPARE(h.read(pointsProvider), 0);
        QVERIFY(!h.read(rewardPoolProvider));
        QVERIFY(!shown);
    }

    void theCacheOfAnotherAccountIsRemovedUnseen_data()
    {
        // The shown column says whether the cached list is expected to appear and the cached
        // preference to remain.
        QTest::addColumn<QString>("signedInAs"); // empty: a start with a stored token
        QTest::addColumn<QJsonValue>("cachedUser");
        QTest::addColumn<bool>("shown");
        QTest::newRow("start with a stored token") << QString() << QJsonValue(v1User(u"alice"_s)) << true;
        QTest::newRow("same account signs in again") << u"alice"_s << QJsonValue(v1User(u"alice"_s)) << true;
        // bob signing in over alice's cache must not see it: the list stays empty and the
        // preference is removed.
        QTest::newRow("another account signs in") << u"bob"_s << QJsonValue(v1User(u"alice"_s)) << false;
        // A cache with no user cannot be matched to the signed-in name, so it is dropped too.
        QTest::newRow("cache without a user") << u"bob"_s << QJsonValue() << false;
    }

    void theCacheOfAnotherAccountIsRemovedUnseen()
    {
        QFETCH(QString, signedInAs);
        QFETCH(QJsonValue, cachedUser);
        QFETCH(bool, shown);
        LogicHarness h;
        QJsonObject cached = aliceBundle();
        cached.insert(u"user"_s, cachedUser);
        h.preferences->setString(u"todo_data"_s, QString::fromUtf8(cacheText(cached)));
        // With no name set, the start looks like one from a stored token, and the cache is kept.
        if (!signedInAs.isEmpty())
            h.notifier(signedInNameProvider)->setState(signedInAs);

        QList<int> sizesSeen;
        // Records the size of every emitted state, so the test can prove a foreign list never
        // appeared, even briefly.
        auto subscription = h.container->listen(todosProvider,
            [&](const TodosState&, const TodosState& next) { sizesSeen.append(int(next.todos.size())); });
        run(h.notifier(todosProvider)->fetchLocal());

        QCOMPARE(h.read(todosProvider).todos.size(), shown ? 3 : 0);
        QCOMPARE(h.preferences->contains(u"todo_data"_s), shown);
        if (!shown)
            QVERIFY(!sizesSeen.contains(3)); // not even for a moment
        QVERIFY(!h.read(todosProvider).loading);
    }

    // Edits staged locally are expected to be laid again over a fresh fetch that still carries the
    // old versions.
    void stagedEditsSurviveAFetchInBetween()
    {
        LogicHarness h;
        h.service.on(kMyData, FakeReply::json(200, aliceBundle()));
        auto todos = h.notifier(todosProvider);
        run(todos->fetchAllTodos());

        const Todo report = *findTodo(h.read(todosProvider).todos, 1);
        const Todo renamed = report.copyWith({.name = u"写月报"_s});
        // Task 1 is renamed and task 3 deleted only locally; the list shows both at once, without
        // any request.
        todos->stageUpdate(report, renamed);
        todos->stageDelete(*findTodo(h.read(todosProvider).todos, 3));
        QCOMPARE(names(h.read(todosProvider).todos), (QStringList{u"写月报"_s, u"已完成"_s}));

        run(todos->fetchAllTodos()); // the service still has the old versions
        QCOMPARE(names(h.read(todosProvider).todos), (QStringList{u"写月报"_s, u"已完成"_s}));
        QVERIFY(todos->hasStagedUpdate(1));
        QVERIFY(todos->hasStagedDelete(3));

        // Undoing the delete brings task 3 back after the other two while the rename stays.
        todos->undoStagedDelete(3);
        QCOMPARE(names(h.read(todosProvider).todos), (QStringList{u"写月报"_s, u"已完成"_s, u"买菜"_s}));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestTodosLoading)
#include "tst_todos_loading.moc"
