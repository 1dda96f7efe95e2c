/*
 * Computes the frames of the points-award animation and the badge bump, and keeps the badge's
 * balance state. neoPointsFrame is a pure function of progress, which NeoPointAnimation feeds from
 * a 0-to-1 QVariantAnimation; under reduced motion it instead holds a still frame and then fades
 * it. PointsBadgeState turns a balance in hundredths into whole points and a spoken label, and
 * emits bump on a rise once its component is complete.
 */
#include "shared/widgets/neo_points.h"

#include "shared/widgets/neo_motion.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

// Progress through the part [begin, end] of a run at t, eased.
double interval(double t, double begin, double end, const QEasingCurve& curve)
{
    // Maps t linearly onto [begin, end] and clamps, so before the part the curve gives its start
    // value and after it its end value. For example, t = 0.2 in [0.05, 0.40] is about 0.43 raw
    // progress. end must exceed begin.
    return curve.valueForProgress(std::clamp((t - begin) / (end - begin), 0.0, 1.0));
}

} // namespace

int earnedDisplayPoints(qint64 previous, qint64 current)
{
    const qint64 delta = current - previous;
    if (delta < 1)
        return 0;
    // Rounds delta/100 half away from zero, with a floor of 1: a delta of 30 gives 1, 149 gives 1
    // and 250 gives 3.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(delta) / 100.0)));
}

NeoPointsFrame neoPointsFrame(int points, double t)
{
    const double count = interval(t, 0.05, 0.40, QEasingCurve(QEasingCurve::OutCubic));
    const double pop = interval(t, 0.0, 0.3, QEasingCurve(QEasingCurve::OutBack));
    const double exit = interval(t, 0.7, 1.0, QEasingCurve(QEasingCurve::InCubic));
    NeoPointsFrame frame;
    // The lower bound keeps the badge from showing +0. The upper bound max(points, 1) keeps the
    // clamp valid when points is 0 or less. For example, 10 points at t = 0 shows 1.
    frame.shown = std::clamp(static_cast<int>(std::lround(points * count)), 1, std::max(points, 1));
    // OutBack overshoots past 1, so the scale starts at 0.4, briefly exceeds 1.0 and then settles.
    frame.scale = 0.4 + 0.6 * pop;
    frame.lift = 48.0 * exit;
    frame.opacity = std::clamp(1.0 - exit, 0.0, 1.0);
    return frame;
}

NeoPointAnimation::NeoPointAnimation(int points, QObject* parent)
    : QObject(parent), m_points(points), m_frame(neoPointsFrame(points, 0.0))
{
    m_hold.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, cutting the hold short.
    m_hold.setTimerType(Qt::PreciseTimer);
    m_run.setStartValue(0.0);
    m_run.setEndValue(1.0);
}

void NeoPointAnimation::start(bool reduced)
{
    if (reduced) {
        // The still frame shows the full number at full scale; the run's 0-to-1 value then only
        // lowers the opacity to 0.
        setFrame({m_points, 1.0, 0.0, 1.0});
        m_run.setDuration(ReducedFadeMs);
        m_run.setEasingCurve(NeoMotion::emphasizedAccelerateCurve());
        connect(&m_run, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setFrame({m_points, 1.0, 0.0, 1.0 - value.toDouble()}); });
        // The hold's timeout starts the fade, so the badge stays still for ReducedHoldMs before
        // fading.
        connect(&m_hold, &QTimer::timeout, &m_run, [this] { m_run.start(); });
        m_hold.start(ReducedHoldMs);
    } else {
        m_run.setDuration(RunMs);
        connect(&m_run, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setFrame(neoPointsFrame(m_points, value.toDouble())); });
        m_run.start();
    }
    // Both branches end in the same finished signal. Each call adds connections, so start is
    // called once per animation.
    connect(&m_run, &QVariantAnimation::finished, this, &NeoPointAnimation::finished);
}

void NeoPointAnimation::setFrame(const NeoPointsFrame& frame)
{
    // The defaulted comparison checks all four fields, so frameChanged fires only on a real
    // change.
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

double neoBadgeBumpScale(double t)
{
    constexpr double split = 0.35;
    constexpr double peak = 1.18;
    // At t = 0.35 both halves give 1.18, so the bump is continuous; at t = 1 the second half ends
    // at 1.0.
    if (t <= split)
        return 1.0 + (peak - 1.0) * interval(t, 0.0, split, QEasingCurve(QEasingCurve::OutQuad));
    return peak + (1.0 - peak) * interval(t, split, 1.0, QEasingCurve(QEasingCurve::OutBack));
}

PointsBadgeState::PointsBadgeState(QObject* parent) : QObject(parent) {}

void PointsBadgeState::setBalance(double balance)
{
    // The double is truncated toward zero to whole hundredths.
    const auto next = static_cast<qint64>(balance);
    if (next == m_balance)
        return;
    // m_known is only set in componentComplete, so the initial balance bound from QML does not
    // count as a rise. Under reduced motion a rise updates the value without a bump.
    const bool rose = m_known && next > m_balance;
    m_balance = next;
    emit balanceChanged();
    emit accessibleLabelChanged();
    if (rose && !m_reduced)
        emit bump();
}

void PointsBadgeState::setTappable(bool tappable)
{
    if (m_tappable == tappable)
        return;
    m_tappable = tappable;
    emit tappableChanged();
    emit accessibleLabelChanged();
}

void PointsBadgeState::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged();
}

int PointsBadgeState::available() const
{
    // Rounded down also below zero.
    const qint64 whole = m_balance >= 0 ? m_balance / 100 : -((-m_balance + 99) / 100);
    return static_cast<int>(whole);
}

QString PointsBadgeState::accessibleLabel() const
{
    const QString label = QStringLiteral("可用积分 ") + QString::number(available());
    // The tap hint is appended only while the badge is tappable.
    return m_tappable ? label + QStringLiteral("，查看奖励") : label;
}

void PointsBadgeState::setBumpProgress(double progress)
{
    if (m_bumpProgress == progress)
        return;
    m_bumpProgress = progress;
    emit bumpProgressChanged();
}

} // namespace tandrel
