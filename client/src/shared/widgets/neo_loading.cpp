/*
 * Implements the wait behind a modal loading dialog and the call that opens it. Two precise
 * single-shot timers drive the wait: the give-up timer runs from start() and emits timedOut, and
 * the reveal timer runs only while the dialog is shown. Once the reveal timer fires, cancelShown
 * stays true.
 */
#include "shared/widgets/neo_loading.h"

#include "shared/widgets/neo_host.h"
#include "shared/widgets/neo_motion.h"

namespace tandrel {

NeoLoadingWait::NeoLoadingWait(QString message, std::optional<QString> cancelLabel, Times times, QObject* parent)
    : QObject(parent), m_message(std::move(message)), m_cancelLabel(std::move(cancelLabel))
{
    m_reveal.setSingleShot(true);
    m_reveal.setInterval(times.cancelDelay);
    connect(&m_reveal, &QTimer::timeout, this, [this] {
        m_cancelShown = true;
        emit cancelShownChanged();
    });
    m_giveUp.setSingleShot(true);
    m_reveal.setTimerType(Qt::PreciseTimer);
    m_giveUp.setTimerType(Qt::PreciseTimer);
    m_giveUp.setInterval(times.giveUp);
    connect(&m_giveUp, &QTimer::timeout, this, &NeoLoadingWait::timedOut);
}

void NeoLoadingWait::dialogShown()
{
    // Without a cancel label nothing is revealed, and a repeated dialogShown neither restarts a
    // running delay nor reveals again.
    if (m_cancelLabel && !m_cancelShown && !m_reveal.isActive())
        m_reveal.start();
}

void NeoLoadingWait::dialogHidden()
{
    m_reveal.stop();
}

void NeoLoadingWait::cancel()
{
    emit cancelRequested();
}

void NeoLoadingWait::start()
{
    m_giveUp.start();
}

void NeoLoadingWait::stop()
{
    m_giveUp.stop();
    m_reveal.stop();
}

NeoRoute* neoLoadingRoute(QObject* context, NeoLoadingWait* wait)
{
    NeoHost* host = NeoHost::of(context);
    if (!host)
        return nullptr;
    // The options {false, true, reduced} turn off barrier dismissal and refuse pops, so only the
    // owner's remove() closes this dialog.
    return host->openRoute(NeoHost::Frame::Dialog, host->loadingContent(),
                           {{QStringLiteral("wait"), QVariant::fromValue(wait)}},
                           {false, true, NeoMotion::instance()->reduced()});
}

} // namespace tandrel
