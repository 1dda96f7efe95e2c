/*
 * Derives colours from the NeoColors tokens using the WCAG 2 luminance and contrast formulas.
 * luminance() feeds contrast(), which onColor() uses to choose between ink and white. stateFill()
 * mixes hover and press tones with mix().
 */
#include "shared/widgets/neo_colors.h"

#include <cmath>

namespace tandrel {

namespace {

double linearChannel(double channel)
{
    // Converts an sRGB channel in 0..1 to linear light, e.g. 0.5 gives (0.555/1.055)^2.4, about
    // 0.214.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

QVariantList NeoColors::taskColors()
{
    QVariantList colors;
    for (const QRgb rgba : TaskColors)
        colors.append(QColor::fromRgba(rgba));
    return colors;
}

double NeoColors::luminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

double NeoColors::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offset on both sides caps the ratio: white against black gives 1.05/0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor NeoColors::onColor(const QColor& color)
{
    // The >= is what makes ink win a tie.
    return contrast(color, ink()) >= contrast(color, Qt::white) ? ink() : QColor(Qt::white);
}

QColor NeoColors::stateFill(const QColor& color, bool pressed)
{
    // Very light and transparent fills cannot darken visibly toward ink, so they step into the sunken tones.
    if (color.alpha() == 0 || luminance(color) > 0.85)
        return pressed ? mix(sunken(), rule(), 0.5) : sunken();
    // An opaque mid colour moves 6% toward ink on hover and 12% when pressed.
    return mix(color, ink(), pressed ? 0.12 : 0.06);
}

QColor NeoColors::mix(const QColor& from, const QColor& to, double t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(static_cast<float>(lerp(a.redF(), b.redF())),
                            static_cast<float>(lerp(a.greenF(), b.greenF())),
                            static_cast<float>(lerp(a.blueF(), b.blueF())),
                            static_cast<float>(lerp(a.alphaF(), b.alphaF())));
}

QString NeoColors::argbText(const QColor& color)
{
    // rgba() is unsigned, so the text never has a sign, e.g. Ink 0xFF1A1A1A becomes "4279900698".
    return QString::number(color.rgba());
}

} // namespace tandrel
