/*
 * Reveals a text one grapheme at a time. Setting the text splits it into graphemes and restarts. A
 * precise timer then fires at the per-character delay, and each tick shows as many graphemes as
 * the time elapsed since the restart allows. Reduced motion, or an empty text, shows the whole
 * text at once and starts no timer.
 */
#include "shared/widgets/neo_typewriter.h"

#include "shared/widgets/neo_timing.h"

#include <QTextBoundaryFinder>

namespace tandrel {

namespace {

QStringList graphemesOf(const QString& text)
{
    QStringList graphemes;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // toNextBoundary returns -1 past the end, which stops the loop, so each slice runs from the
    // previous boundary to the next.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        graphemes.append(text.mid(start, end - start));
        start = end;
    }
    return graphemes;
}

} // namespace

NeoTypewriter::NeoTypewriter(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NeoTypewriter::tick);
}

void NeoTypewriter::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    m_graphemes = graphemesOf(text);
    emit textChanged();
    restart();
}

void NeoTypewriter::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged();
    if (reduced) {
        m_timer.stop();
        setShownCount(m_graphemes.size());
    }
}

int NeoTypewriter::delayMs() const
{
    return NeoTiming::typewriterDelay(static_cast<int>(m_graphemes.size()));
}

void NeoTypewriter::restart()
{
    m_timer.stop();
    if (m_reduced || m_graphemes.isEmpty()) {
        setShownCount(m_graphemes.size());
        return;
    }
    setShownCount(0);
    m_clock.start();
    m_timer.start(delayMs());
}

void NeoTypewriter::tick()
{
    // Counting from the start time keeps the pace even when a tick comes late.
    const int delay = delayMs();
    // More than 700 graphemes make the delay 0, because 700 / 701 rounds down, so all is shown at
    // once rather than dividing by zero. With 35 graphemes the delay is 20, and 130 ms after the
    // start 6 are shown.
    const qsizetype due = delay == 0 ? m_graphemes.size() : m_clock.elapsed() / delay;
    setShownCount(std::min(due, m_graphemes.size()));
    if (m_shownCount >= m_graphemes.size())
        m_timer.stop();
}

void NeoTypewriter::setShownCount(qsizetype count)
{
    m_shownCount = count;
    // The text is compared rather than the count, so a tick that adds nothing emits no change.
    const QString shown = m_graphemes.mid(0, count).join(QString());
    if (shown == m_shownText)
        return;
    m_shownText = shown;
    emit shownTextChanged();
}

} // namespace tandrel
