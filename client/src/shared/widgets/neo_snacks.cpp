/*
 * Implements short messages shown one at a time. Each NeoSnackController keeps its close reason in
 * a completer and has a precise timer that starts only when the queue makes it current.
 * NeoSnackQueue keeps waiting snacks in order, shows the next one after a gap once the current one
 * closes, and deletes each snack after it closes. runWithUndo awaits a snack's close reason, then
 * either restores or commits.
 */
#include "shared/widgets/neo_snacks.h"

#include "shared/widgets/neo_host.h"

namespace tandrel {

int neoSnackDurationMs(bool hasAction, bool isError)
{
    // An action or an error gets 5000 ms; plain info or success messages get 3000 ms.
    return hasAction || isError ? 5000 : 3000;
}

NeoSnackTone::Tone neoSnackTone(bool isError, bool isSuccess)
{
    // Error wins when both flags are set.
    if (isError)
        return NeoSnackTone::Error;
    return isSuccess ? NeoSnackTone::Success : NeoSnackTone::Info;
}

NeoSnackController::NeoSnackController(QString title, QString message, const NeoSnackOptions& options,
                                       QObject* parent)
    : QObject(parent), m_title(std::move(title)), m_message(std::move(message)),
      m_hasAction(options.actionLabel.has_value()), m_tone(neoSnackTone(options.isError, options.isSuccess)),
      m_durationMs(neoSnackDurationMs(m_hasAction, options.isError))
{
    m_timer.setSingleShot(true);
    // A snack's time on screen is part of its promise (the undo window); coarse timers may cut it by 5 %.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { close(NeoSnackClose::Timeout); });
}

void NeoSnackController::close(int reason)
{
    m_timer.stop();
    // closedChanged follows only when complete reports success, and onClosed in the queue hangs on
    // that signal. Every call stops the timer.
    if (m_reason.complete(static_cast<NeoSnackClose::Reason>(reason)))
        emit closedChanged();
}

void NeoSnackController::startShowing()
{
    // A snack that was closed while waiting never starts its timer.
    if (!isClosed())
        m_timer.start(m_durationMs);
}

NeoSnackQueue::NeoSnackQueue(QObject* parent) : QObject(parent)
{
    m_gap.setSingleShot(true);
    connect(&m_gap, &QTimer::timeout, this, &NeoSnackQueue::showNext);
}

NeoSnackQueue::~NeoSnackQueue()
{
    removeAll();
}

void NeoSnackQueue::setGapMs(int ms)
{
    if (m_gapMs == ms)
        return;
    m_gapMs = ms;
    emit gapMsChanged();
}

NeoSnackController* NeoSnackQueue::show(const QString& title, const QString& message,
                                        const NeoSnackOptions& options)
{
    auto* snack = new NeoSnackController(title, message, options, this);
    // Every snack, waiting or current, reports its close to onClosed, which takes it out of the
    // queue and schedules its deletion.
    connect(snack, &NeoSnackController::closedChanged, this, [this, snack] { onClosed(snack); });
    m_waiting.append(snack);
    emit waitingChanged();
    // While a gap runs, the gap's timeout will show this snack; otherwise it shows now if nothing
    // is current.
    if (!m_current && !m_gap.isActive())
        showNext();
    return snack;
}

void NeoSnackQueue::hideCurrent()
{
    if (m_current)
        m_current->close(NeoSnackClose::Hide);
}

void NeoSnackQueue::removeAll()
{
    // The list is swapped out first because each close re-enters onClosed, which removes entries
    // from m_waiting.
    const QList<QPointer<NeoSnackController>> waiting = std::exchange(m_waiting, {});
    for (const QPointer<NeoSnackController>& snack : waiting) {
        if (snack)
            snack->close(NeoSnackClose::Remove);
    }
    if (m_current)
        m_current->close(NeoSnackClose::Remove);
}

void NeoSnackQueue::onClosed(NeoSnackController* snack)
{
    if (m_waiting.removeAll(snack) > 0)
        emit waitingChanged();
    if (m_current == snack) {
        m_current = nullptr;
        emit currentChanged();
        // Even with no gap, the next snack comes through a queued call, so it is not shown from
        // inside the closing snack's signal.
        if (m_gapMs > 0)
            m_gap.start(m_gapMs);
        else
            QMetaObject::invokeMethod(this, &NeoSnackQueue::showNext, Qt::QueuedConnection);
    }
    // Deleted later because this runs inside the snack's own closedChanged emission.
    snack->deleteLater();
}

void NeoSnackQueue::showNext()
{
    if (m_current || m_waiting.isEmpty())
        return;
    m_current = m_waiting.takeFirst();
    emit waitingChanged();
    emit currentChanged();
    // m_waiting holds QPointers, so a taken entry can be null if its snack is already gone.
    if (m_current)
        m_current->startShowing();
}

NeoSnackController* showNeoSnack(NeoSnackQueue* messenger, const QString& title, const QString& message,
                                 const NeoSnackOptions& options)
{
    // With no queue, no snack is made and the caller gets null.
    return messenger ? messenger->show(title, message, options) : nullptr;
}

NeoSnackQueue* neoSnackHostOf(QObject* context)
{
    NeoHost* host = NeoHost::of(context);
    return host ? host->snacks() : nullptr;
}

NeoSnackController* showNeoSnackOn(QObject* context, const QString& title, const QString& message, bool isError,
                                   bool isSuccess)
{
    return showNeoSnack(neoSnackHostOf(context), title, message, {std::nullopt, isError, isSuccess});
}

QCoro::Task<> runWithUndo(std::function<QCoro::Task<>()> commit, QString message, QPointer<NeoSnackQueue> messenger,
                          std::function<void()> restore)
{
    // Passing an action label gives the snack the 5000 ms undo window.
    NeoSnackController* snack =
        showNeoSnack(messenger, QString(), message, {QStringLiteral("撤销"), false, false});
    // Without a host there is nobody to press the action: the change is final, like a closed host's.
    // (Not a conditional expression: GCC 12 mishandles co_await inside one and destroys values twice.)
    NeoSnackClose::Reason reason = NeoSnackClose::Remove;
    if (snack)
        reason = co_await snack->closedReason();
    // Only the action restores the change; any other reason (time-out, hide, removal) goes on to
    // commit.
    if (reason == NeoSnackClose::Action) {
        restore();
        co_return;
    }
    co_await commit();
}

} // namespace tandrel
