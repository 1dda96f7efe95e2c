/*
 * Adapts the focus stopwatch for QML. It keeps a copy of the latest FocusSessionState, which a
 * container subscription refreshes and announces with changed(). Each command goes to the
 * notifier, fetched from the container again on every call.
 */
#include "features/focus/application/focus_session_model.h"

#include "features/focus/application/focus_progress.h"

using namespace std::chrono;

namespace tandrel {

FocusSessionModel::FocusSessionModel(state::Container& container, QObject* parent)
    : QObject(parent), m_container(container)
{
    m_watch = m_container.listen(focusSessionProvider, [this](const FocusSessionState&, const FocusSessionState& next) {
        m_state = next;
        emit changed();
    });
    // This is read once after subscribing, so the properties hold the current figures before any
    // change arrives.
    m_state = m_container.read(focusSessionProvider);
}

QString FocusSessionModel::stepText() const
{
    return formatFocusElapsed(duration_cast<milliseconds>(m_state.stepElapsed));
}

QString FocusSessionModel::totalText() const
{
    return formatFocusElapsed(duration_cast<milliseconds>(m_state.totalElapsed));
}

void FocusSessionModel::resume(qint64 todoId)
{
    // The restore comes first because restoreFor leaves the stopwatch paused with the stored
    // figures, and start then runs on from them.
    session()->restoreFor(todoId);
    session()->start(todoId);
}

void FocusSessionModel::togglePause()
{
    if (m_state.running)
        pause();
    else
        session()->start();
}

void FocusSessionModel::pause()
{
    session()->pause();
}

void FocusSessionModel::nextStep()
{
    session()->nextStep();
}

void FocusSessionModel::complete()
{
    session()->complete();
}

std::shared_ptr<FocusSessionNotifier> FocusSessionModel::session() const
{
    return m_container.notifier(focusSessionProvider);
}

} // namespace tandrel
