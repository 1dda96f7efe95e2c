#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace tandrel {

// Motion tokens and the one reduced-motion flag every animation reads. The root of the window sets `reduced`
// from the user's preference (or the system's setting); one instance serves C++ and every QML engine.
class NeoMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // True when animations are skipped, shortened or replaced by a short fade.
    Q_PROPERTY(bool reduced READ reduced WRITE setReduced NOTIFY reducedChanged)
    // Press feedback, in ms (ease-out).
    Q_PROPERTY(int press READ press CONSTANT)
    // Small changes, and dialog transitions under reduced motion, in ms.
    Q_PROPERTY(int small READ small CONSTANT)
    // Dialog and sheet transitions, progress, switches, in ms.
    Q_PROPERTY(int medium READ medium CONSTANT)
    // Entrances and number counting, in ms.
    Q_PROPERTY(int large READ large CONSTANT)
    // Control points of the standard easing, for `easing.bezierCurve`.
    Q_PROPERTY(QVariantList standard READ standard CONSTANT)
    // Control points of the emphasized-decelerate easing (things arriving).
    Q_PROPERTY(QVariantList emphasizedDecelerate READ emphasizedDecelerate CONSTANT)
    // Control points of the emphasized-accelerate easing (things leaving).
    Q_PROPERTY(QVariantList emphasizedAccelerate READ emphasizedAccelerate CONSTANT)

public:
    static constexpr int PressMs = 90;
    static constexpr int SmallMs = 150;
    static constexpr int MediumMs = 250;
    static constexpr int LargeMs = 400;

    ~NeoMotion() override;

    static NeoMotion* instance();
    static NeoMotion* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);

    static int press() { return PressMs; }
    static int small() { return SmallMs; }
    static int medium() { return MediumMs; }
    static int large() { return LargeMs; }
    static QVariantList standard();
    static QVariantList emphasizedDecelerate();
    static QVariantList emphasizedAccelerate();

    // Zero while motion is reduced, else the duration (ms). A QML binding that calls it is not re-evaluated when
    // `reduced` changes: bindings read `reduced` itself (or switch their Behavior off with it).
    Q_INVOKABLE int of(int duration) const;

    static QEasingCurve standardCurve();
    static QEasingCurve emphasizedDecelerateCurve();
    static QEasingCurve emphasizedAccelerateCurve();

signals:
    void reducedChanged();

private:
    NeoMotion() = default;

    bool m_reduced = false;
};

} // namespace tandrel
