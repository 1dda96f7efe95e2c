#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tandrel {

// What the focus screen shows of its stopwatch.
struct FocusSessionState {
    bool running = false;
    std::chrono::microseconds stepElapsed {0}; // on the current step
    std::chrono::microseconds totalElapsed {0}; // on the whole task

    friend bool operator==(const FocusSessionState&, const FocusSessionState&) = default;
};

// Where the stopwatch keeps its figures between visits to the focus screen.
namespace focus_session_keys {
inline const QString todoId = QStringLiteral("focus_session_todo_id");
inline const QString accumMs = QStringLiteral("focus_session_accum_ms");
inline const QString totalMs = QStringLiteral("focus_session_total_ms");
inline const QString startedMs = QStringLiteral("focus_session_started_ms");
} // namespace focus_session_keys

// The stopwatch of the focus screen: the time on the current step and on the whole task. Every figure is
// computed from the clock (`clockProvider`), never summed from ticks, so a late or missed tick shows the
// right time. The figures are kept in the preference store so that a later visit to the same task carries
// on; while running only the start instant is stored, never the running period itself.
class FocusSessionNotifier : public state::Notifier<FocusSessionState> {
public:
    static constexpr std::chrono::milliseconds tickInterval {1000};
    // A stretch this long or shorter, left running when the application went away, is credited on return.
    static constexpr std::chrono::minutes restoreCredit {10};

    explicit FocusSessionNotifier(std::chrono::milliseconds tick = tickInterval);

    FocusSessionState build(state::Ref& ref) override;

    // Runs the stopwatch. A given task id is recorded even when it already runs.
    void start(std::optional<qint64> todoId = std::nullopt);
    void pause();
    // The step time restarts at zero, the total carries on, and the stopwatch runs (also after a pause).
    void nextStep();
    // Back to zero; the stored figures are removed.
    void complete();
    // Loads the stored figures of the task (zero for another task's) and leaves the stopwatch paused.
    void restoreFor(qint64 todoId);
    void clearPersisted();

    // Whether the 1 s refresh of the screen is on.
    bool ticking() const { return m_ticker.isActive(); }

private:
    QDateTime _now() const;
    std::chrono::microseconds _runningPeriod() const;
    std::chrono::microseconds _stepElapsedNow() const { return m_stepAccum + _runningPeriod(); }
    std::chrono::microseconds _totalElapsedNow() const { return m_totalAccum + _runningPeriod(); }
    void _refresh();
    void _persist();
    void _startTicker();
    void _cancelTicker();

    QTimer m_ticker; // active exactly while running
    std::optional<QDateTime> m_startedAt; // present exactly while running
    std::chrono::microseconds m_stepAccum {0};
    std::chrono::microseconds m_totalAccum {0};
    std::optional<qint64> m_todoId;
};

// Lives while the focus screen watches it; disposal stops the ticker and keeps the stored figures.
extern const state::NotifierProvider<FocusSessionNotifier> focusSessionProvider;

} // namespace tandrel
