/*
 * Tests the sign-in logic: the registration input rules, how login and registration map service
 * replies to an AuthOutcome, and that signing out clears every provider holding account data. Each
 * test builds its own LogicHarness, scripts replies on its fake service under method-and-path
 * keys, waits on the notifier's operation with run(), then reads providers and the request bodies
 * the service recorded. The last test holds a data fetch in flight across a sign-out to show its
 * late answer is thrown away.
 */
#include "core/auth_token_notifier.h"
#include "features/auth/application/auth_notifier.h"
#include "features/auth/application/register_rules.h"
#include "features/home/application/home_tab_index.h"
#include "features/rewards/application/reward_items_notifier.h"
#include "features/rewards/application/reward_pool_notifier.h"
#include "features/tips/application/tips_state_notifier.h"
#include "features/todos/application/ai_processing_notifier.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/server_clock.h"
#include "features/todos/application/todos_notifier.h"
#include "features/user/application/current_user.h"
#include "features/user/application/signed_in_name.h"

#include "logic_harness.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {
// Keys under which the fake service scripts replies and records requests, written as method then
// path.
const QString kLogin = u"POST /login"_s;
const QString kRegister = u"POST /Login/register"_s;
const QString kMyData = u"GET /FocusItem/getmydataV2"_s;
} // namespace

class TestAuth : public QObject {
    Q_OBJECT

private slots:
    void validateRegister_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("field"); // -1: accepted
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << u"alice"_s << u"secret"_s << u"secret"_s << -1 << QString();
        QTest::newRow("blank user name") << u" \t "_s << u"secret"_s << u"secret"_s << int(RegisterField::username)
                                         << u"请填写用户名"_s;
        // All three inputs are wrong here, yet only the user name error is reported, so the user
        // name is checked before the password and the confirmation.
        QTest::newRow("user name checked first") << QString() << QString() << u"x"_s
                                                 << int(RegisterField::username) << u"请填写用户名"_s;
        QTest::newRow("empty password") << u"alice"_s << QString() << QString() << int(RegisterField::password)
                                        << u"请填写密码"_s;
        // The password is not trimmed: three spaces pass, while a user name of only whitespace is
        // refused.
        QTest::newRow("blank password is accepted") << u"alice"_s << u"   "_s << u"   "_s << -1 << QString();
        // A single trailing space makes the confirmation differ, so the two passwords are compared
        // exactly as typed.
        QTest::newRow("confirmation differs") << u"alice"_s << u"secret"_s << u"secret "_s
                                              << int(RegisterField::confirm) << u"两次输入的密码不一致"_s;
    }

    void validateRegister()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, field);
        QFETCH(QString, message);
        const std::optional<RegisterError> error = tandrel::validateRegister(username, password, confirmation);
        // An error must appear exactly when the row gives a field of 0 or more; rows with -1
        // expect no error at all.
        QCOMPARE(error.has_value(), field >= 0);
        if (error) {
            QCOMPARE(int(error->field), field);
            QCOMPARE(error->message, message);
        }
    }

    void loginOutcomes_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<AuthOutcome>("expected");
        QTest::newRow("token") << FakeReply::json(200, QJsonObject{{u"token"_s, u"tok-1"_s}}) << AuthOutcome::success;
        QTest::newRow("wrong credentials") << FakeReply::empty(401) << AuthOutcome::rejected;
        QTest::newRow("server error") << FakeReply::empty(500) << AuthOutcome::offline;
        // A 200 reply whose token is empty counts as offline, not as success, so a usable token is
        // needed to sign in.
        QTest::newRow("empty token") << FakeReply::json(200, QJsonObject{{u"token"_s, u""_s}})
                                     << AuthOutcome::offline;
        QTest::newRow("no connection") << FakeReply::dropped() << AuthOutcome::offline;
    }

    void loginOutcomes()
    {
        QFETCH(FakeReply, reply);
        QFETCH(AuthOutcome, expected);
        LogicHarness h;
        h.service.on(kLogin, reply);
        // Starts signed out, so the later reads show a change made by login itself.
        QVERIFY(!h.read(authProvider));
        QCOMPARE(run(h.notifier(authProvider)->login(u"alice"_s, u" pass "_s)), expected);
        const bool success = expected == AuthOutcome::success;
        QCOMPARE(h.read(authProvider), success);
        // On any outcome other than success, both the token and the signed-in name stay unset.
        QCOMPARE(h.read(authTokenProvider), success ? std::optional<QString>(u"tok-1"_s) : std::nullopt);
        QCOMPARE(h.read(signedInNameProvider), success ? std::optional<QString>(u"alice"_s) : std::nullopt);
        // Every row, the dropped connection included, records at least one request to the login
        // route, so first() always has a request to read.
        const QJsonObject body = h.service.requestsTo(kLogin).first().json().toObject();
        QCOMPARE(body.value(u"Username"_s).toString(), u"alice"_s);
        QCOMPARE(body.value(u"Password"_s).toString(), u" pass "_s); // sent exactly as typed
    }

    void registerOutcomes_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<AuthOutcome>("expected");
        QTest::newRow("created") << FakeReply::empty(200) << AuthOutcome::success;
        QTest::newRow("bad input") << FakeReply::empty(400) << AuthOutcome::rejected;
        QTest::newRow("name taken") << FakeReply::empty(409) << AuthOutcome::rejected;
        // Only 400 and 409 count as a refusal; 401 from the register route maps to offline.
        QTest::newRow("unauthorised is no refusal of the name") << FakeReply::empty(401) << AuthOutcome::offline;
        QTest::newRow("no connection") << FakeReply::dropped() << AuthOutcome::offline;
    }

    void registerOutcomes()
    {
        QFETCH(FakeReply, reply);
        QFETCH(AuthOutcome, expected);
        LogicHarness h;
        h.service.on(kRegister, reply);
        QCOMPARE(run(h.notifier(authProvider)->registerAccount(u"bob"_s, u"pw"_s)), expected);
        QVERIFY(!h.read(authProvider)); // registration never signs in by itself
        const QJsonObject body = h.service.requestsTo(kRegister).first().json().toObject();
        // The whole body is compared, so it must hold exactly these two keys with the values
        // unchanged.
        QCOMPARE(body, (QJsonObject{{u"Username"_s, u"bob"_s}, {u"Password"_s, u"pw"_s}}));
    }

    void logoutResetsEveryHolderOfTheAccount()
    {
        LogicHarness h;
        h.service.on(kLogin, FakeReply::json(200, QJsonObject{{u"token"_s, u"tok-1"_s}}));
        QCOMPARE(run(h.notifier(authProvider)->login(u"alice"_s, u"pw"_s)), AuthOutcome::success);

        // Every holder of the account away from its initial state.
        const Todo task({.name = u"写周报"_s, .id = 3});
        auto todos = h.notifier(todosProvider);
        todos->replaceAll({task, Todo({.name = u"b"_s, .id = 4})});
        // Staging a delete of id 4 lets the test check below that logout also drops pending
        // deletes.
        todos->stageDelete(Todo({.id = 4}));
        h.notifier(focusTodoProvider)->setState(task);
        h.notifier(pointsProvider)->set(4200);
        h.notifier(tipsStateProvider)->setState(TipsState{{Tip({.content = u"喝水"_s})}, false, 0});
        h.notifier(homeTabIndexProvider)->setState(1);
        h.notifier(aiProcessingProvider)->setState(true);
        h.notifier(emojiPendingProvider)->addAll({3});
        h.notifier(serverClockProvider)->setState(120);
        h.notifier(rewardItemsProvider)->setAll({RewardItem({.name = u"奶茶"_s, .id = 1})});
        h.notifier(rewardPoolProvider)->setState(RewardPool({.id = 1, .rewards = {u"奶茶"_s}}));
        h.notifier(currentUserProvider)->setState(User({.id = 1, .name = u"alice"_s}));
        // A cached entry written before logout, so the test can show that logout keeps it.
        h.preferences->setString(u"todo_data"_s, u"{}"_s);

        run(h.notifier(authProvider)->logout());

        QVERIFY(!h.read(authProvider));
        QVERIFY(!h.read(authTokenProvider));
        QVERIFY(!h.preferences->contains(u"token"_s));
        QVERIFY(h.read(todosProvider).todos.isEmpty());
        QVERIFY(!h.notifier(todosProvider)->hasStagedDelete(4));
        QVERIFY(!h.read(focusTodoProvider));
        QCOMPARE(h.read(pointsProvider), 0);
        QVERIFY(h.read(tipsStateProvider).tips.isEmpty());
        // The tips state returns to its initial values: tips shown and an index of -1, not 0.
        QVERIFY(h.read(tipsStateProvider).showTips);
        QCOMPARE(h.read(tipsStateProvider).currentTipIndex, -1);
        QCOMPARE(h.read(homeTabIndexProvider), 0);
        QVERIFY(!h.read(aiProcessingProvider));
        QVERIFY(h.read(emojiPendingProvider).isEmpty());
        QCOMPARE(h.read(serverClockProvider), 0);
        QVERIFY(h.read(rewardItemsProvider).isEmpty());
        QVERIFY(!h.read(rewardPoolProvider));
        QVERIFY(!h.read(currentUserProvider));
        // The cache and the name of this run's sign-in stay.
        QVERIFY(h.preferences->contains(u"todo_data"_s));
        QCOMPARE(h.read(signedInNameProvider), u"alice"_s);
    }

    void aFetchAnsweredAfterSignOutChangesNothing()
    {
        LogicHarness h;
        h.service.on(kLogin, FakeReply::json(200, QJsonObject{{u"token"_s, u"tok-1"_s}}));
        QCOMPARE(run(h.notifier(authProvider)->login(u"alice"_s, u"pw"_s)), AuthOutcome::success);
        h.service.on(kMyData, FakeReply::json(200,
            bundle(v1User(u"alice"_s, 9900, 1), QJsonArray{v1Todo(1, u"旧账号的任务"_s)})));
        // Holding keeps the fetch unanswered until release, so logout can happen while it is in
        // flight.
        h.service.hold(kMyData);
        auto fetch = h.notifier(todosProvider)->fetchAllTodos();
        // Waits until the request has reached the service, so the sign-out comes strictly after
        // the fetch was sent.
        QTRY_COMPARE(h.service.waiting(kMyData), 1);

        run(h.notifier(authProvider)->logout());
        // The order matters: logout first, then the held answer is delivered, then the fetch is
        // awaited to its end.
        h.service.release(kMyData);
        run(std::move(fetch));

        QVERIFY(h.read(todosProvider).todos.isEmpty());
        QVERIFY(!h.read(todosProvider).loading);
        QVERIFY(!h.read(currentUserProvider));
        QCOMPARE(h.read(pointsProvider), 0);
        QVERIFY(!h.read(focusTodoProvider));
        QCOMPARE(h.read(serverClockProvider), 0);
        // Unlike the logout test, no cache entry was written beforehand, so its absence shows the
        // late answer did not write one either.
        QVERIFY(!h.preferences->contains(u"todo_data"_s));
    }
};

QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
