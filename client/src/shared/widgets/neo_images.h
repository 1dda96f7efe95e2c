#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

namespace tandrel {

// Draws the kit's images on request: icons of the icon set in any colour ("image://neo/icon/NAME/RRGGBB")
// and the yellow tag chips of markdown text ("image://neo/chip/TAG").
class NeoImageProvider : public QQuickImageProvider {
public:
    NeoImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Registers the provider with the engine once.
    static void installOn(QQmlEngine* engine);
    // The icon's drawing in the colour, or a null image for an unknown icon.
    static QImage renderIcon(const QString& name, const QColor& color, const QSize& size);
    // The chip of a tag at `scale` times its logical size.
    static QImage renderChip(const QString& tag, qreal scale);
};

QUrl neoIconUrl(const QString& name, const QColor& color);
QUrl neoChipUrl(const QString& tag);

// The icon set: addresses of its images for QML.
class NeoIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Names of every icon of the set.
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    using QObject::QObject;

    static QStringList names();
    // Address of the icon drawn in the colour.
    Q_INVOKABLE static QUrl url(const QString& name, const QColor& color);
};

} // namespace tandrel
