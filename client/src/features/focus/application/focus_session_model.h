#pragma once

#include "core/state/container.h"
#include "features/focus/application/focus_session_notifier.h"

#include <QObject>
#include <QString>

namespace tandrel {

// The stopwatch as the focus screen binds to it. While the object lives the screen watches
// `focusSessionProvider`; destroying it lets the holder go (its ticker stops, the stored figures stay).
class FocusSessionModel : public QObject {
    Q_OBJECT

    // True while the stopwatch runs.
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // Time on the current step as minutes and seconds, "03:07".
    Q_PROPERTY(QString stepText READ stepText NOTIFY changed)
    // Time on the whole task, same form.
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)

public:
    explicit FocusSessionModel(state::Container& container, QObject* parent = nullptr);

    bool running() const { return m_state.running; }
    QString stepText() const;
    QString totalText() const;

    // Loads the task's stored figures, then runs the stopwatch for it.
    Q_INVOKABLE void resume(qint64 todoId);
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void nextStep();
    Q_INVOKABLE void complete();

signals:
    void changed();

private:
    std::shared_ptr<FocusSessionNotifier> session() const;

    state::Container& m_container;
    FocusSessionState m_state;
    state::Subscription m_watch;
};

} // namespace tandrel
