#pragma once

#include <QDateTime>

#include <functional>

namespace tandrel {

enum class AppLifecycleState { Resumed, Inactive, Hidden, Paused, Detached };

// What the root screen does when the window comes and goes: pending edits are flushed before the window
// goes away, and a resume long enough after the previous one refreshes the account data.
class AppLifecycle {
public:
    struct Hooks {
        std::function<void()> flushPendingEdits;
        std::function<void()> refreshData;
    };

    AppLifecycle(std::function<QDateTime()> clock, Hooks hooks);

    void didChangeAppLifecycleState(AppLifecycleState state);

private:
    std::function<QDateTime()> m_clock;
    Hooks m_hooks;
    QDateTime m_lastResume;
};

} // namespace tandrel
