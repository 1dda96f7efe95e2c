#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>

namespace tandrel {

// The pressed look of a pressable: on while the pointer holds it, and for at least 80 ms after the press
// began, so that a quick tap still shows it.
class NeoPressFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Whether the pointer (or an activate key) holds the control right now.
    Q_PROPERTY(bool down READ down WRITE setDown NOTIFY downChanged)
    // Whether the pressed look is to be drawn.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Shortest time the pressed look stays, in ms.
    Q_PROPERTY(int minimumMs READ minimumMs WRITE setMinimumMs NOTIFY minimumMsChanged)

public:
    static constexpr int DefaultMinimumMs = 80;

    explicit NeoPressFeedback(QObject* parent = nullptr);

    bool down() const { return m_down; }
    void setDown(bool down);
    bool shown() const { return m_shown; }
    int minimumMs() const { return m_minimumMs; }
    void setMinimumMs(int ms);

signals:
    void downChanged();
    void shownChanged();
    void minimumMsChanged();

private:
    void setShown(bool shown);

    bool m_down = false;
    bool m_shown = false;
    int m_minimumMs = DefaultMinimumMs;
    QElapsedTimer m_since;
    QTimer m_hold;
};

} // namespace tandrel
