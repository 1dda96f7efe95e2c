#pragma once

#include <QObject>
#include <QQmlEngine>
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
};

} // namespace tandrel
