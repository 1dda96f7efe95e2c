/*
 * Keeps the pressed look on for at least minimumMs from the start of a press. A press shows it at
 * once; a release either hides it or starts a single-shot timer for the time that remains.
 */
#include "shared/widgets/neo_press_feedback.h"

namespace tandrel {

NeoPressFeedback::NeoPressFeedback(QObject* parent) : QObject(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setTimerType(Qt::PreciseTimer);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (!m_down)
            setShown(false);
    });
}

void NeoPressFeedback::setDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    emit downChanged();
    if (down) {
        m_since.start();
        m_hold.stop();
        setShown(true);
        return;
    }
    // For example, releasing 30 ms into an 80 ms minimum leaves 50, so the hold timer hides the
    // look 50 ms later; a new press in between stops that timer.
    const qint64 left = m_minimumMs - m_since.elapsed();
    if (left <= 0) {
        setShown(false);
        return;
    }
    m_hold.start(static_cast<int>(left));
}

void NeoPressFeedback::setMinimumMs(int ms)
{
    if (m_minimumMs == ms)
        return;
    m_minimumMs = ms;
    emit minimumMsChanged();
}

void NeoPressFeedback::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

} // namespace tandrel
