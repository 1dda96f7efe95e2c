#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace tandrel {

// The way into focus from QML: prepares the task (startFocus with the kit's loading dialog and snack messages)
// and then opens FocusPage on the StackView that shows `from`, on top of it or in its place.
class FocusLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void start(QQuickItem* from, qint64 todoId, bool replace = false);
};

} // namespace tandrel
