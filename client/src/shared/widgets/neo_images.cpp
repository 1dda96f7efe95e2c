/*
 * Serves images under the "neo" image provider: SVG icons tinted with a colour, and rounded tag
 * chips, each drawn to a QImage on request. neoIconUrl and neoChipUrl build the ids that
 * requestImage parses back: icon/name/hex colour without '#', and chip/percent-encoded tag. Icon
 * sources are read from the resource folder once and cached behind a mutex.
 */
#include "shared/widgets/neo_images.h"

#include "shared/widgets/markdown/markdown_render.h"
#include "shared/widgets/neo_colors.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace tandrel {

namespace {

constexpr auto kProviderName = "neo";
constexpr auto kIconFolder = ":/tandrel/icons";
// Chips are drawn at twice their size so they stay sharp on dense screens.
constexpr qreal kChipScale = 2.0;

QByteArray iconSource(const QString& name)
{
    // Images may be requested from a loading thread.
    static QMutex mutex;
    static QHash<QString, QByteArray> sources;
    const QMutexLocker lock(&mutex);
    // A missing file is cached as empty too, so it is not opened again, and renderIcon returns a
    // null image for it.
    const auto found = sources.constFind(name);
    if (found != sources.cend())
        return *found;
    QFile file(QStringLiteral("%1/%2.svg").arg(QLatin1String(kIconFolder), name));
    const QByteArray source = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    sources.insert(name, source);
    return source;
}

} // namespace

NeoImageProvider::NeoImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

void NeoImageProvider::installOn(QQmlEngine* engine)
{
    if (engine && !engine->imageProvider(QLatin1String(kProviderName)))
        engine->addImageProvider(QLatin1String(kProviderName), new NeoImageProvider());
}

QImage NeoImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // An id of any other shape yields a null image and an empty size.
    const QStringList parts = id.split(u'/');
    QImage image;
    if (parts.size() == 3 && parts.at(0) == QStringLiteral("icon")) {
        // A requested size that is missing or empty falls back to 24×24.
        const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(24, 24);
        image = renderIcon(parts.at(1), QColor(u'#' + parts.at(2)), wanted);
    } else if (parts.size() == 2 && parts.at(0) == QStringLiteral("chip")) {
        // The tag arrives percent-encoded, so a '/' in it came as %2F and did not add a part.
        image = renderChip(QUrl::fromPercentEncoding(parts.at(1).toUtf8()), kChipScale);
    }
    if (size)
        *size = image.size();
    return image;
}

QImage NeoImageProvider::renderIcon(const QString& name, const QColor& color, const QSize& size)
{
    QByteArray source = iconSource(name);
    if (source.isEmpty())
        return {};
    // Replacing currentColor tints every part drawn in the current colour; parts with a fixed
    // colour keep it. The renderer then scales the SVG to fill the image.
    source.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(source);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

QImage NeoImageProvider::renderChip(const QString& tag, qreal scale)
{
    const QSize logical = markdownChipSize(tag);
    // The image has scale pixels per logical unit: a 60×24 chip becomes 120×48. The painter is
    // scaled too, so the layout below stays in logical units.
    QImage image(logical * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPainterPath box;
    box.addRoundedRect(QRectF(QPointF(0, 0), logical), 8, 8);
    painter.fillPath(box, NeoColors::highlight());
    // The icon is rendered at the scaled size and drawn into a 15×15 logical box, so it keeps full
    // resolution.
    const QImage icon = renderIcon(QStringLiteral("bookmark"), NeoColors::ink(), QSize(15, 15) * scale);
    // This centres the icon vertically: in a chip 24 high its top is (24 − 15) / 2 = 4.5.
    const qreal iconTop = (logical.height() - 15) / 2.0;
    painter.drawImage(QRectF(4, iconTop, 15, 15), icon);
    painter.setFont(markdownChipFont());
    painter.setPen(NeoColors::ink());
    // The text starts after 4 of padding, the 15-wide icon and a gap of 3, at x 22.
    painter.drawText(QRectF(4 + 15 + 3, 0, logical.width() - 4 - 15 - 3, logical.height()), Qt::AlignVCenter, tag);
    return image;
}

QUrl neoIconUrl(const QString& name, const QColor& color)
{
    // mid(1) drops the '#', which requestImage adds back.
    return QUrl(QStringLiteral("image://%1/icon/%2/%3")
                    .arg(QLatin1String(kProviderName), name, color.name(QColor::HexRgb).mid(1)));
}

QUrl neoChipUrl(const QString& tag)
{
    return QUrl(QStringLiteral("image://%1/chip/%2")
                    .arg(QLatin1String(kProviderName), QString::fromLatin1(QUrl::toPercentEncoding(tag))));
}

QStringList NeoIcons::names()
{
    QStringList names;
    for (const QString& file : QDir(QLatin1String(kIconFolder)).entryList({QStringLiteral("*.svg")}, QDir::Files))
        names.append(file.chopped(4));
    return names;
}

QUrl NeoIcons::url(const QString& name, const QColor& color)
{
    return neoIconUrl(name, color);
}

} // namespace tandrel
