#pragma once

#include <QObject>
#include <QQmlEngine>

namespace tandrel {

// What the gallery's scenes need from C++: the loading wait, which screens only open from C++.
class GalleryBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Opens a loading wait whose work never answers; the way out (if labelled) appears after `cancelDelayMs`.
    Q_INVOKABLE void showLoading(QObject* context, const QString& message, const QString& cancelLabel,
                                 int cancelDelayMs);
};

} // namespace tandrel
