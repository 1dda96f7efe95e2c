#pragma once

#include <QFont>
#include <QObject>
#include <QQmlEngine>

namespace tandrel {

// Text styles that QML cannot build from plain font properties.
class NeoText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Line height (a multiple of the font size) of displayed numbers.
    Q_PROPERTY(double numberLineHeight READ numberLineHeight CONSTANT)

public:
    using QObject::QObject;

    static double numberLineHeight() { return 1.2; }

    // The font of every displayed number: the screen font at `pixelSize`, in the given weight (800 unless
    // told), with figures of one width so that counting numbers do not jiggle.
    Q_INVOKABLE static QFont number(int pixelSize, int weight = 800);
};

} // namespace tandrel
