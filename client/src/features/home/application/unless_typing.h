#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace tandrel {

// Single-letter shortcuts stand aside while the user types: they act only when nothing has the keyboard
// focus, or when the focused element is neither an editable text field nor inside one.
class UnlessTyping : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // True when a letter key may act as a shortcut with `focusItem` holding the keyboard focus.
    Q_INVOKABLE static bool allows(QQuickItem* focusItem);
};

} // namespace tandrel
