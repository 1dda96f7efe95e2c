/*
 * Paints one slash as a QQuickPaintedItem. Each setter ignores an unchanged value, and otherwise
 * stores it, emits its signal and schedules a repaint. paint asks Slash for the cut line at the
 * current progress and for its fade envelope. It then draws four widening translucent glow strokes
 * in the slash colour, with a solid core stroke on top.
 */
#include "features/focus/presentation/slash_painter.h"

#include <QPainter>
#include <QPen>

#include <array>

namespace tandrel {

namespace {

constexpr double kGlowWidth = 12;
constexpr double kCoreWidth = 10;
constexpr double kGlowOpacity = 0.4;

// A blur of sigma 8 around the glow stroke, approximated by wider strokes whose alpha follows the gaussian:
// QPainter has no blur, and an offscreen blur pass per frame would cost far more than these few strokes.
struct GlowRing {
    double extraWidth;
    double weight;
};
// Drawn widest first. At envelope 1, the outer ring is 36 px wide at alpha 0.4 × 0.08 = 0.032, and
// the innermost is 12 px at 0.12.
constexpr std::array<GlowRing, 4> kGlowRings {{{24, 0.08}, {16, 0.14}, {8, 0.22}, {0, 0.3}}};

} // namespace

SlashPainter::SlashPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // No buttons are accepted, so presses reach the items beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void SlashPainter::setProgress(double progress)
{
    // A repeated value emits nothing and causes no repaint.
    if (qFuzzyCompare(m_progress, progress))
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void SlashPainter::setCentre(QPointF centre)
{
    if (m_slash.centre == centre)
        return;
    m_slash.centre = centre;
    emit slashChanged();
    update();
}

void SlashPainter::setAngle(double angle)
{
    if (qFuzzyCompare(m_slash.angle, angle))
        return;
    m_slash.angle = angle;
    emit slashChanged();
    update();
}

void SlashPainter::setColor(const QColor& color)
{
    if (m_slash.color == color)
        return;
    m_slash.color = color;
    emit slashChanged();
    update();
}

void SlashPainter::paint(QPainter* painter)
{
    const QLineF cut = m_slash.line(size(), m_progress);
    // A null line means there is nothing to draw at this progress.
    if (cut.isNull())
        return;
    const double envelope = Slash::envelope(m_progress);
    painter->setRenderHint(QPainter::Antialiasing);

    QColor glow = m_slash.color;
    for (const GlowRing& ring : kGlowRings) {
        glow.setAlphaF(static_cast<float>(kGlowOpacity * envelope * ring.weight));
        painter->setPen(QPen(glow, kGlowWidth + ring.extraWidth, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(cut);
    }
    QColor core = m_slash.color;
    // The core's alpha is the envelope itself, so at full strength it is opaque and 10 px wide,
    // inside the 12 px base glow.
    core.setAlphaF(static_cast<float>(envelope));
    painter->setPen(QPen(core, kCoreWidth, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(cut);
}

} // namespace tandrel
