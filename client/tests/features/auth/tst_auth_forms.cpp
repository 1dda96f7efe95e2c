/*
 * Tests LoginController and RegisterController, the form objects behind the sign-in screens,
 * driven against the same fake service. init gives every test function and data row a new harness,
 * and the data route always answers 500. The tests submit input, wait for busy() to clear, then
 * check the form's error texts, success flag and signals, the signed-in state, and the requests
 * sent. Other tests cover a second press while busy, clearing errors on edit, and a reply that
 * arrives after the form is destroyed.
 */
#include "features/auth/application/auth_notifier.h"
#include "features/auth/presentation/auth_form_controllers.h"

#include "logic_harness.h"

#include <QSignalSpy>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {
const QString kLogin = u"POST /login"_s;
const QString kRegister = u"POST /Login/register"_s;
const QString kMyData = u"GET /FocusItem/getmydataV2"_s;
// A successful login reply shared by rows that expect sign-in to work.
const FakeReply kToken = FakeReply::json(200, QJsonObject{{u"token"_s, u"tok-1"_s}});
} // namespace

class TestAuthForms : public QObject {
    Q_OBJECT

    std::unique_ptr<LogicHarness> h;

private slots:
    void init()
    {
        // QtTest calls init before each test function and each data row, so every row begins
        // signed out with an empty request log.
        h = std::make_unique<LogicHarness>();
        h->service.on(kMyData, FakeReply::empty(500));
    }
    void cleanup() { h.reset(); }

    void login_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("sent");
        // The form catches a blank name or an empty password before sending, and gives one message
        // for both, unlike the separate per-field messages from validateRegister.
        QTest::newRow("blank user name") << u"   "_s << u"pw"_s << kToken << u"请填写完整信息"_s << false;
        QTest::newRow("empty password") << u"alice"_s << QString() << kToken << u"请填写完整信息"_s << false;
        QTest::newRow("wrong credentials") << u"alice"_s << u"pw"_s << FakeReply::empty(401) << u"账号或密码错误"_s
                                           << true;
        // A 500 reply and a dropped connection give the same network message.
        QTest::newRow("service error") << u"alice"_s << u"pw"_s << FakeReply::empty(500)
                                       << u"网络异常，请稍后重试"_s << true;
        QTest::newRow("no connection") << u"alice"_s << u"pw"_s << FakeReply::dropped() << u"网络异常，请稍后重试"_s
                                       << true;
        QTest::newRow("signed in; name trimmed, password as typed") << u" alice "_s << u"  pw "_s << kToken
                                                                    << QString() << true;
    }

    void login()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        QFETCH(bool, sent);
        h->service.on(kLogin, reply);
        LoginController form(*h->container);
        form.submit(username, password);
        // The request is answered asynchronously, so the event loop is polled until the form
        // clears busy.
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.errorText(), error);
        // Success on the form and the signed-in state both hold exactly when no error text is
        // shown.
        QCOMPARE(form.success(), error.isEmpty());
        QCOMPARE(h->read(authProvider), error.isEmpty());
        // A dropped connection may be retried once by the network layer.
        QCOMPARE(h->service.countOf(kLogin) > 0, sent);
        if (sent) {
            const QJsonObject body = h->service.requestsTo(kLogin).constFirst().json().toObject();
            // The form trims the user name before sending but sends the password exactly as typed.
            QCOMPARE(body.value(u"Username"_s).toString(), username.trimmed());
            QCOMPARE(body.value(u"Password"_s).toString(), password);
        }
    }

    // A second press during a request does nothing; a keystroke removes the error.
    void loginBusyAndEdit()
    {
        h->service.on(kLogin, FakeReply::empty(401));
        h->service.hold(kLogin);
        LoginController form(*h->container);
        form.submit(u"alice"_s, u"pw"_s);
        // busy is set as soon as submit is called, before the reply arrives.
        QVERIFY(form.busy());
        form.submit(u"alice"_s, u"pw"_s);
        QTRY_COMPARE(h->service.waiting(kLogin), 1);
        h->service.release(kLogin);
        QTRY_VERIFY(!form.busy());
        // Only one request was sent, so the second submit during the held request was ignored.
        QCOMPARE(h->service.countOf(kLogin), 1);
        QCOMPARE(form.errorText(), u"账号或密码错误"_s);
        form.edited();
        QCOMPARE(form.errorText(), QString());
    }

    // An answer arriving after the screen was closed is dropped.
    void loginAfterScreenGone()
    {
        h->service.on(kLogin, FakeReply::empty(401));
        h->service.hold(kLogin);
        auto form = std::make_unique<LoginController>(*h->container);
        form->submit(u"alice"_s, u"pw"_s);
        QTRY_COMPARE(h->service.waiting(kLogin), 1);
        // The controller is destroyed while its request is held, so the reply arrives with no form
        // to update.
        form.reset();
        h->service.release(kLogin);
        QTRY_COMPARE(h->service.waiting(kLogin), 0);
        // A short wait lets any queued handling of the reply run before the check.
        QTest::qWait(20);
        QVERIFY(!h->read(authProvider));
    }

    void registerValidation_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors"); // user name, password, confirmation, form
        // Each failing case sets one field error and leaves the other three texts empty.
        QTest::newRow("blank user name") << u"  "_s << u"pw"_s << u"pw"_s
                                         << QStringList{u"请填写用户名"_s, {}, {}, {}};
        QTest::newRow("empty password") << u"bob"_s << QString() << QString()
                                        << QStringList{{}, u"请填写密码"_s, {}, {}};
        QTest::newRow("confirmation differs") << u"bob"_s << u"pw"_s << u"pw2"_s
                                              << QStringList{{}, {}, u"两次输入的密码不一致"_s, {}};
    }

    void registerValidation()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        h->service.on(kRegister, FakeReply::empty(200));
        RegisterController form(*h->container);
        form.submit(username, password, confirmation);
        QCOMPARE((QStringList{form.usernameError(), form.passwordError(), form.confirmError(), form.formError()}),
                 errors);
        // Validation fails at once, so the form never stays busy.
        QVERIFY(!form.busy());
        QTest::qWait(20);
        // After the wait there is still no request, so a failed validation sends nothing.
        QCOMPARE(h->service.countOf(kRegister), 0);
        // A single edit clears all four error texts together.
        form.edited();
        QCOMPARE((QStringList{form.usernameError(), form.passwordError(), form.confirmError(), form.formError()}),
                 (QStringList{{}, {}, {}, {}}));
    }

    void registerOutcome_data()
    {
        QTest::addColumn<FakeReply>("registerReply");
        QTest::addColumn<FakeReply>("loginReply");
        QTest::addColumn<QString>("usernameError");
        QTest::addColumn<QString>("formError");
        QTest::addColumn<QString>("message"); // of "注册成功"; empty: no success
        QTest::addColumn<bool>("signedIn");
        // 409 and 400 give the same user name error, and since registration failed, the scripted
        // login reply is never used.
        QTest::newRow("name taken") << FakeReply::empty(409) << kToken << u"用户名已被使用，换一个试试"_s << QString()
                                    << QString() << false;
        QTest::newRow("refused") << FakeReply::empty(400) << kToken << u"用户名已被使用，换一个试试"_s << QString()
                                 << QString() << false;
        // A dropped connection sets the form error, not a field error.
        QTest::newRow("offline") << FakeReply::dropped() << kToken << QString() << u"网络异常，请稍后重试"_s
                                 << QString() << false;
        // After registration succeeds, the form signs in. The success message depends on whether
        // that sign-in worked.
        QTest::newRow("created and signed in") << FakeReply::empty(200) << kToken << QString() << QString()
                                               << u"欢迎加入 Tandrel"_s << true;
        // The account was created, so the form reports success and emits registered even though
        // signing in failed.
        QTest::newRow("created, sign-in failed") << FakeReply::empty(200) << FakeReply::empty(500) << QString()
                                                 << QString() << u"欢迎加入 Tandrel，请使用账号密码登录"_s << false;
    }

    void registerOutcome()
    {
        QFETCH(FakeReply, registerReply);
        QFETCH(FakeReply, loginReply);
        QFETCH(QString, usernameError);
        QFETCH(QString, formError);
        QFETCH(QString, message);
        QFETCH(bool, signedIn);
        h->service.on(kRegister, registerReply);
        h->service.on(kLogin, loginReply);
        RegisterController form(*h->container);
        QSignalSpy registered(&form, &RegisterController::registered);
        // The padded name and the leading space in the password show what the form trims before
        // sending.
        form.submit(u" bob "_s, u" pw"_s, u" pw"_s);
        // Valid input makes the form busy at once, while the request is pending.
        QVERIFY(form.busy());
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.usernameError(), usernameError);
        QCOMPARE(form.formError(), formError);
        QCOMPARE(form.success(), !message.isEmpty());
        QCOMPARE(registered.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            // The registered signal carries the message first and the signed-in flag second.
            QCOMPARE(registered.constFirst().at(0).toString(), message);
            QCOMPARE(registered.constFirst().at(1).toBool(), signedIn);
            const QJsonObject body = h->service.requestsTo(kRegister).constFirst().json().toObject();
            QCOMPARE(body.value(u"Username"_s).toString(), u"bob"_s);
            // The name arrives trimmed, but the password keeps its leading space.
            QCOMPARE(body.value(u"Password"_s).toString(), u" pw"_s);
        }
        QCOMPARE(h->read(authProvider), signedIn);
        // Login is tried only after a successful registration, and exactly once.
        QCOMPARE(h->service.countOf(kLogin), message.isEmpty() ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestAuthForms)

#include "tst_auth_forms.moc"
