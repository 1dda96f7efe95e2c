/*
 * Tests AuthGateController with a state container whose preferences and token store live in a
 * temporary directory. The signed-in flag follows the stored token; session data loads after the
 * first frame or on sign-in, and sign-out asks for an unwind. Every app message is passed on, even
 * a repeated one. A session load first shows the cached to-do list and replaces it when the held
 * service request is released.
 */
#include "app/app_state.h"
#include "app/auth_gate_controller.h"
#include "core/app_messages.h"
#include "core/auth_token_notifier.h"
#include "core/core_providers.h"
#include "core/secret_store.h"
#include "core/storage.h"
#include "features/todos/application/todos_notifier.h"
#include "features/user/application/signed_in_name.h"
#include "logic_harness.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;

class TestAuthGate : public QObject {
    Q_OBJECT

private:
    // The token key is cleared first because the directory is shared by all tests. Both the
    // preference provider and the token store are overridden with this one store, so the gate
    // reads the token just written.
    std::unique_ptr<state::Container> containerWithToken(const std::optional<QString>& token)
    {
        auto store = std::shared_ptr<PreferenceStore>(PreferenceStore::open(m_dir.path()));
        store->remove(QStringLiteral("token"));
        if (token)
            store->setString(QStringLiteral("token"), *token);
        return std::make_unique<state::Container>(std::vector<state::Override>{
            sharedPreferencesProvider.overrideWithValue(store),
            tokenStoreProvider.overrideWithValue(std::make_shared<PreferenceTokenStore>(store))});
    }

    // One directory serves the whole test class; containerWithToken resets the token key each
    // time.
    QTemporaryDir m_dir;

private slots:
    void showsTheScreenOfTheStoredToken_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("fresh installation") << std::optional<QString>() << false;
        // An empty stored string counts as signed out, the same as no token at all.
        QTest::newRow("empty token") << std::optional<QString>(QString()) << false;
        QTest::newRow("token from an earlier run") << std::optional<QString>(QStringLiteral("t0k3n")) << true;
    }

    void showsTheScreenOfTheStoredToken()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, signedIn);
        auto container = containerWithToken(token);
        AuthGateController gate(*container);
        QSignalSpy loads(&gate, &AuthGateController::sessionLoadRequested);
        QCOMPARE(gate.signedIn(), signedIn);
        // After the first frame the session's data loads only for a stored token.
        gate.firstFrameShown();
        QCOMPARE(loads.size(), signedIn ? 1 : 0);
    }

    void gateMadeByQmlKnowsTheStoredSignInFromTheStart()
    {
        // QML reads signedIn before the component completes: the stored sign-in must show already, so that the
        // sign-in screen is never built for a signed-in user. Changes are followed once it completes.
        auto container = containerWithToken(QStringLiteral("t0k3n"));
        // AppState is built before the parameterless gate, as QML would make it, and stays alive
        // for the whole test.
        AppState app(*container, QString());
        AuthGateController gate;
        QSignalSpy changes(&gate, &AuthGateController::signedInChanged);
        QVERIFY(gate.signedIn());
        gate.componentComplete();
        QVERIFY(gate.signedIn());
        // The initial value emits no change, since it was already true before completion.
        QCOMPARE(changes.size(), 0);

        // Once complete, the gate follows token changes: clearing the token gives one change, to
        // signed out.
        QCoro::waitFor(container->notifier(authTokenProvider)->clear());
        QVERIFY(!gate.signedIn());
        QCOMPARE(changes.size(), 1);
    }

    void signInLoadsTheSessionAndSignOutUnwinds()
    {
        auto container = containerWithToken(std::nullopt);
        AuthGateController gate(*container);
        QSignalSpy changes(&gate, &AuthGateController::signedInChanged);
        QSignalSpy loads(&gate, &AuthGateController::sessionLoadRequested);
        QSignalSpy unwinds(&gate, &AuthGateController::unwindRequested);

        QCoro::waitFor(container->notifier(authTokenProvider)->set(QStringLiteral("abc")));
        QVERIFY(gate.signedIn());
        QCOMPARE(loads.size(), 1);
        QCOMPARE(unwinds.size(), 0);

        QCoro::waitFor(container->notifier(authTokenProvider)->clear());
        QVERIFY(!gate.signedIn());
        // One change on sign-in and one on sign-out; sign-out unwinds once and loads nothing more.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(unwinds.size(), 1);
        QCOMPARE(loads.size(), 1);
    }

    void everyAppMessageIsShownEvenWhenRepeated()
    {
        auto container = containerWithToken(std::nullopt);
        AuthGateController gate(*container);
        QSignalSpy shown(&gate, &AuthGateController::errorMessage);
        container->notifier(appMessageProvider)->show(QStringLiteral("提示"), QStringLiteral("网络连接失败"));
        container->notifier(appMessageProvider)->show(QStringLiteral("提示"), QStringLiteral("网络连接失败"));
        // Identical messages are not merged: each show emits errorMessage again.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("提示"));
        QCOMPARE(shown.at(1).at(1).toString(), QStringLiteral("网络连接失败"));
    }

    void aSessionShowsTheCachedListUntilTheServiceAnswers()
    {
        using namespace testing;
        const QString myData = QStringLiteral("GET /FocusItem/getmydataV2");
        LogicHarness h;
        const QJsonObject cached = bundle(v1User(QStringLiteral("alice")), {v1Todo(1, QStringLiteral("昨天存下的"))});
        h.preferences->setString(QStringLiteral("todo_data"),
                                 QString::fromUtf8(QJsonDocument(cached).toJson(QJsonDocument::Compact)));
        h.notifier(signedInNameProvider)->setState(QStringLiteral("alice"));
        h.service.on(myData, FakeReply::json(200, bundle(v1User(QStringLiteral("alice")),
                                                         {v1Todo(2, QStringLiteral("服务上的"))})));
        // Holding the request keeps the fake service from answering until release, so the list can
        // be checked in between.
        h.service.hold(myData);

        auto load = AuthGateController::loadSessionTodos(*h.container);
        // Once the request waits at the service, the list must already show the cached entry.
        QTRY_COMPARE(h.service.waiting(myData), 1);
        const auto namesNow = [&] {
            QStringList names;
            for (const Todo& todo : h.read(todosProvider).todos)
                names.append(todo.name().value_or(QString()));
            return names;
        };
        QCOMPARE(namesNow(), QStringList{QStringLiteral("昨天存下的")});

        h.service.release(myData);
        QTRY_COMPARE(namesNow(), QStringList{QStringLiteral("服务上的")});
        // The load task must finish once the released answer has been applied.
        QTRY_VERIFY(load.isReady());
    }
};

QTEST_GUILESS_MAIN(TestAuthGate)
#include "tst_auth_gate.moc"
