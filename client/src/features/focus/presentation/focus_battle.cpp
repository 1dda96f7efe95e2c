/*
 * Computes the battle animation as pure functions of one sequence value from 0 to 1, so the
 * controller only has to advance a number. battleFrame maps that value to shake, tint, squash,
 * fade and rise. A struck monster uses the window up to collapseEnd, and a rising one uses the
 * rest. Slash turns four random draws into a cut's position, angle and colour, and into the length
 * drawn at each moment.
 */
#include "features/focus/presentation/focus_battle.h"

#include "shared/widgets/neo_motion.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace tandrel {

namespace {

// Long enough to cross any box the monster is drawn in, whatever the angle.
constexpr double kSlashLength = 1999;

} // namespace

double _phase(const QEasingCurve& curve, double v, double begin, double end)
{
    if (v <= begin)
        return 0;
    if (v >= end)
        return 1;
    // v is rescaled into 0 to 1 within the window before easing: with begin 0.14 and end 0.44, a v
    // of 0.29 gives 0.5.
    return curve.valueForProgress((v - begin) / (end - begin));
}

BattleFrame battleFrame(double v, bool striking, bool reduced)
{
    using std::numbers::pi;
    BattleFrame frame;
    frame.slashProgress = _phase(QEasingCurve(QEasingCurve::OutQuart), v, 0, battle::slashEnd);
    if (striking) {
        const double hit = _phase(NeoMotion::standardCurve(), v, battle::hitBegin, battle::hitEnd);
        const double collapse = _phase(NeoMotion::emphasizedAccelerateCurve(), v, battle::hitEnd,
            battle::collapseEnd);
        // The face makes three full shake cycles over the hit window, moving up to 6 px either
        // way.
        frame.shakeX = reduced ? 0 : 6 * std::sin(3 * hit * 2 * pi);
        // The tint follows a half sine, peaking at 0.45 halfway through the hit and gone at both
        // ends.
        frame.tintOpacity = 0.45 * std::sin(hit * pi);
        // Collapse squashes and fades together, and reduced motion keeps only the fade.
        frame.faceScaleY = reduced ? 1 : 1 - collapse;
        frame.opacity = 1 - collapse;
        return frame;
    }
    const double rise = _phase(NeoMotion::emphasizedDecelerateCurve(), v, battle::collapseEnd, 1);
    frame.opacity = rise;
    // The monster starts 8 % of its height low and settles to 0 as rise reaches 1.
    frame.riseFraction = reduced ? 0 : 0.08 * (1 - rise);
    return frame;
}

Slash Slash::fromDraws(double r1, double r2, double r3, double r4)
{
    return Slash {
        .centre = {0.4 + 0.2 * r1, 0.4 + 0.2 * r2},
        .angle = 2 * std::numbers::pi * r3,
        .color = QColor::fromHslF(static_cast<float>(r4), 0.7f, 0.25f),
    };
}

Slash Slash::random(QRandomGenerator& random)
{
    const double r1 = random.generateDouble();
    const double r2 = random.generateDouble();
    const double r3 = random.generateDouble();
    const double r4 = random.generateDouble();
    return fromDraws(r1, r2, r3, r4);
}

QLineF Slash::line(QSizeF size, double t) const
{
    if (t <= 0 || t >= 1)
        return {};
    const QPointF direction(std::cos(angle), std::sin(angle));
    const QPointF middle(centre.x() * size.width(), centre.y() * size.height());
    const QPointF start = middle - direction * (kSlashLength / 2);
    const QPointF end = middle + direction * (kSlashLength / 2);
    // The cut grows from the start end, so at t 0.5 it reaches the centre.
    return {start, start + (end - start) * t};
}

double Slash::envelope(double t)
{
    // The envelope is a triangle: t 0.25 gives 0.5, t 0.5 gives 1 and t 0.75 gives 0.5.
    return t < 0.5 ? 2 * t : 2 * (1 - t);
}

} // namespace tandrel
