/*
 * Backs the QML sign-in and registration screens. Each controller checks its input and calls the
 * auth notifier from the container it was given, or from the one it finds when the component
 * completes. It exposes busy, success and error texts through a single changed signal. Presses are
 * ignored while busy or while no container is known. A QPointer is held across each await so a
 * result is dropped if the screen was destroyed meanwhile. Registration chains a sign-in after the
 * account is created and reports through registered whether that sign-in worked.
 */
#include "features/auth/presentation/auth_form_controllers.h"

#include "features/auth/application/auth_notifier.h"
#include "features/auth/application/register_rules.h"
#include "core/state/screen_container.h"

#include <QPointer>

namespace tandrel {

namespace {
const QString kIncomplete = QStringLiteral("请填写完整信息");
const QString kWrongCredentials = QStringLiteral("账号或密码错误");
const QString kOffline = QStringLiteral("网络异常，请稍后重试");
const QString kNameTaken = QStringLiteral("用户名已被使用，换一个试试");
const QString kWelcome = QStringLiteral("欢迎加入 Tandrel");
const QString kWelcomeSignInByHand = QStringLiteral("欢迎加入 Tandrel，请使用账号密码登录");
} // namespace

LoginController::LoginController(QObject* parent) : QObject(parent) {}

LoginController::LoginController(state::Container& container, QObject* parent)
    : QObject(parent), m_container(&container)
{
}

// Controllers created from QML use the parameterless constructor, so the container is looked up
// from the screen here. A container injected through the constructor is kept.
void LoginController::componentComplete()
{
    if (m_container == nullptr)
        m_container = screenContainer(this);
}

void LoginController::edited()
{
    // Emitting only when an error is actually removed keeps keystrokes in an error-free form from
    // notifying.
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit changed();
}

void LoginController::submit(const QString& username, const QString& password)
{
    // The returned task is discarded. The coroutine runs on its own and reports back through
    // changed.
    _handleLogin(username, password);
}

QCoro::Task<void> LoginController::_handleLogin(QString username, QString password)
{
    // Without a container there is nothing to call, so the press is dropped without any error
    // text.
    if (m_busy || m_container == nullptr)
        co_return;
    // The trimmed name is both checked and sent; the password is neither trimmed nor altered.
    const QString name = username.trimmed();
    if (name.isEmpty() || password.isEmpty()) {
        m_error = kIncomplete;
        emit changed();
        co_return;
    }
    // Busy is set and the old error is cleared in one changed emission, before anything is
    // awaited.
    m_busy = true;
    m_error.clear();
    emit changed();

    const QPointer<LoginController> self(this);
    const AuthOutcome outcome = co_await m_container->notifier(authProvider)->login(name, password);
    // A successful sign-in replaces this screen with the home screen: the answer then has nobody to go to.
    if (!self)
        co_return;
    m_busy = false;
    m_success = outcome == AuthOutcome::success;
    // Success maps to an empty text. For example, rejected gives kWrongCredentials with success
    // false.
    m_error = outcome == AuthOutcome::rejected ? kWrongCredentials
        : outcome == AuthOutcome::offline      ? kOffline
                                               : QString();
    emit changed();
}

RegisterController::RegisterController(QObject* parent) : QObject(parent) {}

RegisterController::RegisterController(state::Container& container, QObject* parent)
    : QObject(parent), m_container(&container)
{
}

void RegisterController::componentComplete()
{
    if (m_container == nullptr)
        m_container = screenContainer(this);
}

void RegisterController::setErrors(QString username, QString password, QString confirm, QString form)
{
    m_usernameError = std::move(username);
    m_passwordError = std::move(password);
    m_confirmError = std::move(confirm);
    m_formError = std::move(form);
    emit changed();
}

void RegisterController::edited()
{
    // Mirrors the sign-in screen: changed is emitted only when at least one error text exists.
    if (m_usernameError.isEmpty() && m_passwordError.isEmpty() && m_confirmError.isEmpty() && m_formError.isEmpty())
        return;
    setErrors({}, {}, {}, {});
}

void RegisterController::submit(const QString& username, const QString& password, const QString& confirmation)
{
    _handleRegister(username, password, confirmation);
}

QCoro::Task<void> RegisterController::_handleRegister(QString username, QString password, QString confirmation)
{
    if (m_busy || m_container == nullptr)
        co_return;
    // The check sees the untrimmed name and only tests whether its trimmed form is empty; trimming
    // for sending happens below.
    if (const std::optional<RegisterError> error = validateRegister(username, password, confirmation)) {
        // Only the failing field receives the message, and the form-wide error is cleared.
        setErrors(error->field == RegisterField::username ? error->message : QString(),
                  error->field == RegisterField::password ? error->message : QString(),
                  error->field == RegisterField::confirm ? error->message : QString(), QString());
        co_return;
    }
    m_busy = true;
    setErrors({}, {}, {}, {});

    const QPointer<RegisterController> self(this);
    state::Container& holders = *m_container;
    const QString name = username.trimmed();
    const AuthOutcome created = co_await holders.notifier(authProvider)->registerAccount(name, password);
    // This starts as offline, so a failed creation never counts as signed in; the value is read
    // only after a successful creation.
    AuthOutcome signedIn = AuthOutcome::offline;
    if (created == AuthOutcome::success)
        signedIn = co_await holders.notifier(authProvider)->login(name, password);
    if (!self)
        co_return;

    m_busy = false;
    // Success reflects account creation only. A failed follow-up sign-in still counts as success
    // and is reported through the signedIn argument.
    m_success = created == AuthOutcome::success;
    // Rejected puts kNameTaken on the user-name field, and offline puts kOffline on the form.
    setErrors(created == AuthOutcome::rejected ? kNameTaken : QString(), {}, {},
              created == AuthOutcome::offline ? kOffline : QString());
    if (m_success) {
        const bool inside = signedIn == AuthOutcome::success;
        emit registered(inside ? kWelcome : kWelcomeSignInByHand, inside);
    }
}

} // namespace tandrel
