#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantAnimation>

namespace tandrel {

// Whole points to present for a balance change (balances in hundredths): none for a change below one
// hundredth, else the change in points rounded half away from zero, and at least 1.
int earnedDisplayPoints(qint64 previous, qint64 current);

// One frame of the points animation.
struct NeoPointsFrame {
    int shown = 0;        // the number after "+"
    double scale = 1.0;   // of the badge
    double lift = 0.0;    // upward move, px
    double opacity = 1.0;

    bool operator==(const NeoPointsFrame&) const = default;
};

// The frame at `t` (0 to 1) of the 900 ms run: the badge pops in with an overshoot during the first 30 %, the
// number counts up from 5 % to 40 %, and the badge rises and fades during the last 30 %.
NeoPointsFrame neoPointsFrame(int points, double t);

// The timeline of one points animation; the overlay item draws its frame.
class NeoPointAnimation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the overlay host for each award")

    // The points shown at the end.
    Q_PROPERTY(int points READ points CONSTANT)
    // The number after "+" now.
    Q_PROPERTY(int shown READ shown NOTIFY frameChanged)
    // Scale of the badge now.
    Q_PROPERTY(double scale READ scale NOTIFY frameChanged)
    // Upward move of the badge now, px.
    Q_PROPERTY(double lift READ lift NOTIFY frameChanged)
    // Opacity of the badge now.
    Q_PROPERTY(double opacity READ opacity NOTIFY frameChanged)

public:
    static constexpr int RunMs = 900;
    static constexpr int ReducedHoldMs = 700;
    static constexpr int ReducedFadeMs = 150;

    explicit NeoPointAnimation(int points, QObject* parent = nullptr);

    int points() const { return m_points; }
    int shown() const { return m_frame.shown; }
    double scale() const { return m_frame.scale; }
    double lift() const { return m_frame.lift; }
    double opacity() const { return m_frame.opacity; }

    // Runs once. Under reduced motion the badge stands still for 700 ms, then fades out over 150 ms.
    void start(bool reduced);

signals:
    void frameChanged();
    // The animation has ended; the overlay removes it.
    void finished();

private:
    void setFrame(const NeoPointsFrame& frame);

    int m_points;
    NeoPointsFrame m_frame;
    QVariantAnimation m_run;
    QTimer m_hold;
};

// Scale of the points badge's bump at `t` (0 to 1) of its 400 ms: up to 1.18 during the first 35 % (ease-out),
// back to 1.0 with an overshoot during the rest.
double neoBadgeBumpScale(double t);

// What the points badge shows and when it bumps. The balance comes in hundredths of a point.
class PointsBadgeState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The balance in hundredths of a point.
    Q_PROPERTY(double balance READ balance WRITE setBalance NOTIFY balanceChanged)
    // Whether the badge has a tap action (changes its accessible label).
    Q_PROPERTY(bool tappable READ tappable WRITE setTappable NOTIFY tappableChanged)
    // Whether motion is reduced (no bump).
    Q_PROPERTY(bool reduced READ reduced WRITE setReduced NOTIFY reducedChanged)
    // Whole points available: the balance divided by 100, rounded down.
    Q_PROPERTY(int available READ available NOTIFY balanceChanged)
    // What assistive technology reads.
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY accessibleLabelChanged)
    // Progress of the bump (0 to 1), driven by the badge's animation.
    Q_PROPERTY(double bumpProgress READ bumpProgress WRITE setBumpProgress NOTIFY bumpProgressChanged)
    // Scale of the badge now.
    Q_PROPERTY(double scale READ scale NOTIFY bumpProgressChanged)

public:
    explicit PointsBadgeState(QObject* parent = nullptr);

    double balance() const { return static_cast<double>(m_balance); }
    void setBalance(double balance);
    bool tappable() const { return m_tappable; }
    void setTappable(bool tappable);
    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);
    int available() const;
    QString accessibleLabel() const;
    double bumpProgress() const { return m_bumpProgress; }
    void setBumpProgress(double progress);
    double scale() const { return neoBadgeBumpScale(m_bumpProgress); }

    void classBegin() override {}
    void componentComplete() override { m_known = true; }

signals:
    void balanceChanged();
    void tappableChanged();
    void reducedChanged();
    void accessibleLabelChanged();
    void bumpProgressChanged();
    // The balance rose: the badge is to run its bump from the start.
    void bump();

private:
    qint64 m_balance = 0;
    bool m_known = false;
    bool m_tappable = false;
    bool m_reduced = false;
    double m_bumpProgress = 1.0;
};

} // namespace tandrel
