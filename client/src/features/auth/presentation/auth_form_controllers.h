#pragma once

#include "core/state/container.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace tandrel {

// The sign-in screen's state and decisions: one error text for the whole form, shown under the password.
class LoginController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // A request is under way; presses are ignored.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The sign-in succeeded; the button shows its check mark.
    Q_PROPERTY(bool success READ success NOTIFY changed)
    // The form's error text, or empty.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    explicit LoginController(QObject* parent = nullptr);
    LoginController(state::Container& container, QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    bool success() const { return m_success; }
    QString errorText() const { return m_error; }

    // A keystroke in either field: the error goes away.
    Q_INVOKABLE void edited();
    // The button or "done" in the password field.
    Q_INVOKABLE void submit(const QString& username, const QString& password);

    QCoro::Task<void> _handleLogin(QString username, QString password);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    state::Container* m_container = nullptr;
    bool m_busy = false;
    bool m_success = false;
    QString m_error;
};

// The registration screen's state and decisions: an error per field and one for the whole form.
class RegisterController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // A request is under way; presses are ignored.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The account was created; the button shows its check mark.
    Q_PROPERTY(bool success READ success NOTIFY changed)
    // Error of the user-name field, or empty.
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed)
    // Error of the password field, or empty.
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    // Error of the confirmation field, or empty.
    Q_PROPERTY(QString confirmError READ confirmError NOTIFY changed)
    // Error of the whole form, shown above the button, or empty.
    Q_PROPERTY(QString formError READ formError NOTIFY changed)

public:
    explicit RegisterController(QObject* parent = nullptr);
    RegisterController(state::Container& container, QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    bool success() const { return m_success; }
    QString usernameError() const { return m_usernameError; }
    QString passwordError() const { return m_passwordError; }
    QString confirmError() const { return m_confirmError; }
    QString formError() const { return m_formError; }

    // A keystroke in any field: every error goes away.
    Q_INVOKABLE void edited();
    // The button or "done" in the confirmation field.
    Q_INVOKABLE void submit(const QString& username, const QString& password, const QString& confirmation);

    QCoro::Task<void> _handleRegister(QString username, QString password, QString confirmation);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    // The account exists: show `message` under "注册成功", then go back to the first screen when the
    // follow-up sign-in worked (`signedIn`), otherwise back to the sign-in screen.
    void registered(const QString& message, bool signedIn);

private:
    void setErrors(QString username, QString password, QString confirm, QString form);

    state::Container* m_container = nullptr;
    bool m_busy = false;
    bool m_success = false;
    QString m_usernameError;
    QString m_passwordError;
    QString m_confirmError;
    QString m_formError;
};

} // namespace tandrel
