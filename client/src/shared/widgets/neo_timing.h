#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace tandrel {

// Timing rules that depend on how much text there is to read or type.
class NeoTiming : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // How long a full-screen tip of `length` characters stays: 60 ms a character plus 1.2 s, within 2 to 6 s.
    Q_INVOKABLE static int tipDwell(int length);
    // Delay between two typed characters so that a title of `count` characters is complete within 700 ms,
    // and never slower than 30 ms a character.
    Q_INVOKABLE static int typewriterDelay(int count);
    // Number of user-perceived characters (extended grapheme clusters) of the text.
    Q_INVOKABLE static int graphemeCount(const QString& text);
};

} // namespace tandrel
