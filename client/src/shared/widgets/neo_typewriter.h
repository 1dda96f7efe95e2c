#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>

namespace tandrel {

// Types a title one user-perceived character at a time, finishing within 700 ms; shows it whole at once
// while motion is reduced.
class NeoTypewriter : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The whole title.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Show the text at once instead of typing it.
    Q_PROPERTY(bool reduced READ reduced WRITE setReduced NOTIFY reducedChanged)
    // The part typed so far.
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownTextChanged)
    // Delay between two characters of the current text, in ms.
    Q_PROPERTY(int delayMs READ delayMs NOTIFY textChanged)

public:
    explicit NeoTypewriter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool reduced() const { return m_reduced; }
    void setReduced(bool reduced);
    QString shownText() const { return m_shownText; }
    int delayMs() const;

signals:
    void textChanged();
    void reducedChanged();
    void shownTextChanged();

private:
    void restart();
    void tick();
    void setShownCount(qsizetype count);

    QString m_text;
    bool m_reduced = false;
    QStringList m_graphemes;
    qsizetype m_shownCount = 0;
    QString m_shownText;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace tandrel
