#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QLineF>
#include <QPointF>
#include <QSizeF>

class QRandomGenerator;

namespace tandrel {

// Where the battle animation of one monster starts and ends, as values of the 0-to-1 sequence.
namespace battle {
inline constexpr double slashEnd = 0.29;
inline constexpr double hitBegin = 0.14;
inline constexpr double hitEnd = 0.44;
inline constexpr double collapseEnd = 0.67; // also where a monster starts to rise
inline constexpr int strikeMs = 850;
inline constexpr int reducedStrikeMs = 450;
inline constexpr int retryRiseMs = 150;
} // namespace battle

// 0 up to `begin`, 1 from `end` on, the curve in between.
double _phase(const QEasingCurve& curve, double v, double begin, double end);

// How the monster looks at one value of the sequence.
struct BattleFrame {
    double shakeX = 0; // sideways offset of the face, px
    double tintOpacity = 0; // opacity of the red flush over the face's own pixels
    double faceScaleY = 1; // squash toward the face's lower edge
    double opacity = 1; // the whole monster: face, platform and plate
    double riseFraction = 0; // offset below its place, as a share of its own height
    double slashProgress = 0; // 0 to 1 across the slash's part of the sequence

    friend bool operator==(const BattleFrame&, const BattleFrame&) = default;
};

// `striking`: a monster is being struck (else it rises or stands). Reduced motion keeps the fades and the tint
// and drops every movement.
BattleFrame battleFrame(double v, bool striking, bool reduced);

// One slash across the monster: a centre as fractions of the box, an angle and a dark saturated colour.
struct Slash {
    QPointF centre {0.5, 0.5};
    double angle = 0; // radians
    QColor color {Qt::black};

    // From four uniform draws in [0, 1).
    static Slash fromDraws(double r1, double r2, double r3, double r4);
    static Slash random(QRandomGenerator& random);

    // The cut at progress `t` in a box of `size`: from one far end towards the other, grown to `t` of the way.
    // Null at or outside (0, 1).
    QLineF line(QSizeF size, double t) const;
    // Rises to full strength half way, then fades.
    static double envelope(double t);

    friend bool operator==(const Slash&, const Slash&) = default;
};

} // namespace tandrel
