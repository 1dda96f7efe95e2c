#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

namespace tandrel {

// Scenes of the screenshot mode that QML cannot stage by itself.
class ShotScenes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The real loading dialog over `context`, waiting on work that does not answer within a picture's time.
    Q_INVOKABLE void showLoading(QObject* context, const QString& message, const QString& cancelLabel);
    // The id of the first task named `name` in the task list, or -1 while the list does not hold it.
    Q_INVOKABLE qint64 todoIdNamed(QObject* context, const QString& name) const;
    // The controller of a focus screen, or null when `page` is none.
    Q_INVOKABLE QObject* focusControllerOf(QQuickItem* page) const;
};

} // namespace tandrel
