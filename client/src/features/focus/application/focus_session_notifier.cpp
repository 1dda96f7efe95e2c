/*
 * Keeps the focus stopwatch as accumulated step and total times plus the start instant of the
 * current run, and shows each figure as the accumulated time plus the clock's distance from that
 * instant. start, pause and nextStep move time between the running period and the accumulators,
 * then write the figures to the preference store under the task id. restoreFor reads them back and
 * credits a short absence; complete clears them. The QTimer only triggers republishing, and the
 * provider's disposal stops it.
 */
#include "features/focus/application/focus_session_notifier.h"

#include "core/core_providers.h"
#include "core/state/container.h"
#include "features/focus/application/focus_logging.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

using namespace std::chrono;

namespace tandrel {

namespace {

// This truncates toward zero, so a stored figure drops the sub-millisecond remainder: 1999 µs is
// stored as 1 ms.
qint64 wholeMs(microseconds elapsed)
{
    return duration_cast<milliseconds>(elapsed).count();
}

// A stored accumulation; one that is negative or too large to count in microseconds was not written by us
// and counts as none.
milliseconds storedDuration(const PreferenceStore& store, const QString& key)
{
    // This is the largest millisecond count whose microsecond value stays within a quarter of the
    // qint64 range, which leaves headroom for later sums.
    constexpr qint64 largest = std::numeric_limits<qint64>::max() / 4000;
    const qint64 ms = store.getInt(key).value_or(0);
    // A missing key reads as 0, and negative or out-of-range values also become 0.
    return milliseconds(ms >= 0 && ms <= largest ? ms : 0);
}

} // namespace

FocusSessionNotifier::FocusSessionNotifier(milliseconds tick)
{
    m_ticker.setInterval(tick);
    m_ticker.callOnTimeout([this] { _refresh(); });
}

FocusSessionState FocusSessionNotifier::build(state::Ref& ref)
{
    // Disposal stops only the ticker and clears no figures, so a later restoreFor can still read
    // them.
    ref.onDispose([this] { _cancelTicker(); });
    return {};
}

void FocusSessionNotifier::start(std::optional<qint64> todoId)
{
    // The id is recorded before the running check, so a call made while running still changes the
    // id that _persist writes.
    if (todoId)
        m_todoId = todoId;
    if (state().running)
        return;
    // While running, _runningPeriod measures from this instant and the accumulators stay as they
    // were.
    m_startedAt = _now();
    _startTicker();
    setState({true, _stepElapsedNow(), _totalElapsedNow()});
    _persist();
}

void FocusSessionNotifier::pause()
{
    if (!state().running)
        return;
    // The running period must be folded into both accumulators before the start instant is
    // dropped, or that time would be lost.
    m_stepAccum = _stepElapsedNow();
    m_totalAccum = _totalElapsedNow();
    m_startedAt.reset();
    _cancelTicker();
    setState({false, m_stepAccum, m_totalAccum});
    _persist();
}

void FocusSessionNotifier::nextStep()
{
    // Only a running stopwatch has a period to add to the total; the step time is dropped either
    // way.
    if (state().running)
        m_totalAccum = _totalElapsedNow();
    m_stepAccum = microseconds::zero();
    m_startedAt.reset();
    _cancelTicker();
    // The state is published as paused with a zero step, so start below, which returns early while
    // running, always begins a fresh run.
    setState({false, microseconds::zero(), m_totalAccum});
    start();
}

void FocusSessionNotifier::complete()
{
    _cancelTicker();
    m_startedAt.reset();
    m_stepAccum = microseconds::zero();
    m_totalAccum = microseconds::zero();
    setState({});
    clearPersisted();
}

void FocusSessionNotifier::restoreFor(qint64 todoId)
{
    const auto store = container().read(sharedPreferencesProvider);
    _cancelTicker();
    m_startedAt.reset();
    m_todoId = todoId;
    // A missing stored id compares unequal to any id, so a task with nothing stored starts from
    // zero.
    if (store->getInt(focus_session_keys::todoId) != todoId) {
        // Another task's figures stay stored until the next write replaces them.
        m_stepAccum = microseconds::zero();
        m_totalAccum = microseconds::zero();
        setState({});
        return;
    }
    m_stepAccum = storedDuration(*store, focus_session_keys::accumMs);
    m_totalAccum = storedDuration(*store, focus_session_keys::totalMs);
    qint64 awayMs = 0;
    const auto startedMs = store->getInt(focus_session_keys::startedMs);
    // qSubOverflow skips the credit when the stored instant is so far off that the difference
    // overflows. For example, a start stored 4 minutes ago credits 240000 ms to both figures,
    // while one from 11 minutes ago exceeds the 600000 ms limit and credits nothing.
    if (startedMs && !qSubOverflow(_now().toMSecsSinceEpoch(), *startedMs, &awayMs)) {
        // The application went away while the stopwatch ran. A short absence counts as focus time; a long
        // one, or a clock that went backwards, credits nothing of it.
        const milliseconds away(awayMs);
        if (away >= milliseconds::zero() && away <= restoreCredit) {
            m_stepAccum += away;
            m_totalAccum += away;
        }
    }
    // The stopwatch is left paused, and the caller decides whether to start it.
    setState({false, m_stepAccum, m_totalAccum});
}

void FocusSessionNotifier::clearPersisted()
{
    const auto store = container().read(sharedPreferencesProvider);
    // Every key is tried even after a failed removal, and failures are only logged.
    for (const QString& key : {focus_session_keys::todoId, focus_session_keys::accumMs, focus_session_keys::totalMs,
             focus_session_keys::startedMs}) {
        if (!store->remove(key))
            qCDebug(lcFocus).noquote() << "Could not remove " + key;
    }
}

QDateTime FocusSessionNotifier::_now() const
{
    return container().read(clockProvider)();
}

microseconds FocusSessionNotifier::_runningPeriod() const
{
    if (!m_startedAt)
        return microseconds::zero();
    // A clock set back while running shows no negative time.
    return std::max(microseconds(milliseconds(m_startedAt->msecsTo(_now()))), microseconds::zero());
}

void FocusSessionNotifier::_refresh()
{
    setState({state().running, _stepElapsedNow(), _totalElapsedNow()});
}

void FocusSessionNotifier::_persist()
{
    if (!m_todoId)
        return;
    const auto store = container().read(sharedPreferencesProvider);
    // The && chain stops at the first failed write, so the later keys keep their older values.
    bool written = store->setInt(focus_session_keys::todoId, *m_todoId)
        && store->setInt(focus_session_keys::accumMs, wholeMs(m_stepAccum))
        && store->setInt(focus_session_keys::totalMs, wholeMs(m_totalAccum));
    if (written) {
        // The start instant is stored only while running. A paused session removes it, so
        // restoreFor credits no absence.
        written = m_startedAt ? store->setInt(focus_session_keys::startedMs, m_startedAt->toMSecsSinceEpoch())
                              : store->remove(focus_session_keys::startedMs);
    }
    if (!written)
        qCDebug(lcFocus) << "Could not store the focus times of task" << *m_todoId;
}

void FocusSessionNotifier::_startTicker()
{
    m_ticker.start();
}

void FocusSessionNotifier::_cancelTicker()
{
    m_ticker.stop();
}

const state::NotifierProvider<FocusSessionNotifier> focusSessionProvider{"focusSessionProvider", state::Disposal::Auto};

} // namespace tandrel
