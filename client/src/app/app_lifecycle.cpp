/*
 * Turns window state changes into the two hooks: hiding, pausing or detaching flushes pending
 * edits, and a resume at least 60 seconds after the previous resume refreshes the data. The clock
 * is injected, and a hook left empty is skipped.
 */
#include "app/app_lifecycle.h"

namespace tandrel {

namespace {
constexpr qint64 refreshAfterSeconds = 60;
}

// The first interval is counted from construction, so a resume within a minute of start-up does
// not refresh.
AppLifecycle::AppLifecycle(std::function<QDateTime()> clock, Hooks hooks)
    : m_clock(std::move(clock)), m_hooks(std::move(hooks)), m_lastResume(m_clock())
{
}

void AppLifecycle::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::Hidden:
    case AppLifecycleState::Paused:
    case AppLifecycleState::Detached:
        if (m_hooks.flushPendingEdits)
            m_hooks.flushPendingEdits();
        return;
    case AppLifecycleState::Resumed: {
        const QDateTime now = m_clock();
        // What counts is the time since the previous resume, not how long the window was away.
        const bool due = m_lastResume.isValid() && m_lastResume.secsTo(now) >= refreshAfterSeconds;
        m_lastResume = now;
        if (due && m_hooks.refreshData)
            m_hooks.refreshData();
        return;
    }
    case AppLifecycleState::Inactive:
        return;
    }
}

} // namespace tandrel
