#pragma once

#include "features/focus/presentation/focus_battle.h"

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>

namespace tandrel {

// Draws one slash over the monster's box at a given progress: a soft glow under a solid core, both fading in
// and out with the cut. Takes no pointer input.
class SlashPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

    // 0 to 1; nothing is drawn at either end.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    // Centre of the cut as fractions of the box.
    Q_PROPERTY(QPointF centre READ centre WRITE setCentre NOTIFY slashChanged)
    // Direction of the cut, radians.
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY slashChanged)
    // Colour of both strokes.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY slashChanged)

public:
    explicit SlashPainter(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    QPointF centre() const { return m_slash.centre; }
    void setCentre(QPointF centre);
    double angle() const { return m_slash.angle; }
    void setAngle(double angle);
    QColor color() const { return m_slash.color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void slashChanged();

private:
    Slash m_slash;
    double m_progress = 0;
};

} // namespace tandrel
