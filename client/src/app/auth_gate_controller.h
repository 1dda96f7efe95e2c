#pragma once

#include "core/state/container.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace tandrel {

// Decisions of the gate between the sign-in screen and the home screen: which one shows, when the
// session's data loads, when pushed screens unwind, and which app-wide messages appear.
class AuthGateController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // True while a non-empty bearer token is held: the home screen shows, otherwise the sign-in screen.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)

public:
    explicit AuthGateController(QObject* parent = nullptr);
    // For tests: a gate over a given container instead of the application's.
    AuthGateController(state::Container& container, QObject* parent = nullptr);

    bool signedIn() const { return m_signedIn; }

    // The signed-in user's task list: the cached copy first, then the service's.
    static QCoro::Task<void> loadSessionTodos(state::Container& container);

    // Called by the screen once its first frame is on screen.
    Q_INVOKABLE void firstFrameShown();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void signedInChanged();
    // An app-wide message to show as an error snack.
    void errorMessage(const QString& title, const QString& message);
    // After sign-out: pop every pushed screen down to the first.
    void unwindRequested();
    // The signed-in user's data is to be loaded: cached first, then fresh.
    void sessionLoadRequested();

private:
    void start();
    void _loadSessionTodos();

    state::Container* m_container = nullptr;
    bool m_started = false;
    bool m_signedIn = false;
    state::Subscription m_auth;
    state::Subscription m_messages;
};

} // namespace tandrel
