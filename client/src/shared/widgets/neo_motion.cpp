/*
 * Holds the motion durations, three cubic Bézier easings and the reduced-motion flag in one lazily
 * created object shared by C++ and QML. Each easing is stored once as control points and handed
 * out either as a list for QML or as a QEasingCurve for C++.
 */
#include "shared/widgets/neo_motion.h"

#include <QPointF>

namespace tandrel {

namespace {

struct Bezier {
    double x1, y1, x2, y2;
};

constexpr Bezier kStandard{0.2, 0.0, 0.0, 1.0};
constexpr Bezier kEmphasizedDecelerate{0.05, 0.7, 0.1, 1.0};
constexpr Bezier kEmphasizedAccelerate{0.3, 0.0, 0.8, 0.15};

QVariantList controlPoints(Bezier b)
{
    // QML's bezierCurve takes both control points followed by the end point, so the list ends with
    // (1, 1); the start at (0, 0) is implied.
    return {b.x1, b.y1, b.x2, b.y2, 1.0, 1.0};
}

QEasingCurve curve(Bezier b)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(b.x1, b.y1), QPointF(b.x2, b.y2), QPointF(1.0, 1.0));
    return easing;
}

NeoMotion* g_instance = nullptr;

} // namespace

NeoMotion::~NeoMotion()
{
    // Only the shared instance clears the pointer, so instance() can build a fresh one afterwards.
    if (g_instance == this)
        g_instance = nullptr;
}

NeoMotion* NeoMotion::instance()
{
    if (!g_instance)
        g_instance = new NeoMotion();
    return g_instance;
}

NeoMotion* NeoMotion::create(QQmlEngine*, QJSEngine*)
{
    NeoMotion* motion = instance();
    // Every engine gets the same C++ object, and C++ ownership stops an engine from deleting it at
    // teardown.
    QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
    return motion;
}

void NeoMotion::setReduced(bool reduced)
{
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    emit reducedChanged();
}

QVariantList NeoMotion::standard()
{
    return controlPoints(kStandard);
}

QVariantList NeoMotion::emphasizedDecelerate()
{
    return controlPoints(kEmphasizedDecelerate);
}

QVariantList NeoMotion::emphasizedAccelerate()
{
    return controlPoints(kEmphasizedAccelerate);
}

int NeoMotion::of(int duration) const
{
    return m_reduced ? 0 : duration;
}

QEasingCurve NeoMotion::standardCurve()
{
    return curve(kStandard);
}

QEasingCurve NeoMotion::emphasizedDecelerateCurve()
{
    return curve(kEmphasizedDecelerate);
}

QEasingCurve NeoMotion::emphasizedAccelerateCurve()
{
    return curve(kEmphasizedAccelerate);
}

} // namespace tandrel
