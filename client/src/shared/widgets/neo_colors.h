#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <array>

namespace tandrel {

// The colour tokens of the visual language and the few rules that derive colours from them.
class NeoColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Main text, every outline, dark icons.
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    // Secondary text and disabled labels.
    Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)
    // Faint icons.
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)
    // Page background, app bar, sheets, disabled button fill.
    Q_PROPERTY(QColor page READ page CONSTANT)
    // Cards, dialogs, snack messages.
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    // Tracks, placeholders, count pills, pressed fills.
    Q_PROPERTY(QColor sunken READ sunken CONSTANT)
    // Disabled outlines, dividers, drag handles.
    Q_PROPERTY(QColor rule READ rule CONSTANT)
    // Primary buttons, links, the focus ring, progress.
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    // Points badge, selected tab, ten-draw button, tags.
    Q_PROPERTY(QColor highlight READ highlight CONSTANT)
    // Star coin, centre button, tip icon.
    Q_PROPERTY(QColor orange READ orange CONSTANT)
    // Danger buttons and red dots.
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    // Success buttons.
    Q_PROPERTY(QColor success READ success CONSTANT)
    // Error icons and field errors.
    Q_PROPERTY(QColor errorText READ errorText CONSTANT)
    // Success icons.
    Q_PROPERTY(QColor successText READ successText CONSTANT)
    // The ten task colours, in the picker's order.
    Q_PROPERTY(QVariantList taskColors READ taskColors CONSTANT)

public:
    static constexpr QRgb Ink = 0xFF1A1A1A;
    static constexpr QRgb SecondaryText = 0xFF5B5549;
    static constexpr QRgb MutedText = 0xFF8F8676;
    static constexpr QRgb Page = 0xFFFAF5EA;
    static constexpr QRgb Surface = 0xFFFFFFFF;
    static constexpr QRgb Sunken = 0xFFE8E0D0;
    static constexpr QRgb Rule = 0xFFD6CDBB;
    static constexpr QRgb Primary = 0xFF2563EB;
    static constexpr QRgb Highlight = 0xFFFFD43B;
    static constexpr QRgb Orange = 0xFFFF9F43;
    static constexpr QRgb Danger = 0xFFFF6B5B;
    static constexpr QRgb Success = 0xFF7BD389;
    static constexpr QRgb ErrorText = 0xFFC62828;
    static constexpr QRgb SuccessText = 0xFF1E7B34;
    static constexpr std::array<QRgb, 10> TaskColors = {0xFFB8B2A7, 0xFFFF7A6B, 0xFF5B8DEF, 0xFF8ED081, 0xFFFFD84D,
                                                        0xFFB18CFF, 0xFFFFA94D, 0xFF5CC8E0, 0xFFFF9EC7, 0xFF4DC2A6};

    using QObject::QObject;

    static QColor ink() { return QColor::fromRgba(Ink); }
    static QColor secondaryText() { return QColor::fromRgba(SecondaryText); }
    static QColor mutedText() { return QColor::fromRgba(MutedText); }
    static QColor page() { return QColor::fromRgba(Page); }
    static QColor surface() { return QColor::fromRgba(Surface); }
    static QColor sunken() { return QColor::fromRgba(Sunken); }
    static QColor rule() { return QColor::fromRgba(Rule); }
    static QColor primary() { return QColor::fromRgba(Primary); }
    static QColor highlight() { return QColor::fromRgba(Highlight); }
    static QColor orange() { return QColor::fromRgba(Orange); }
    static QColor danger() { return QColor::fromRgba(Danger); }
    static QColor success() { return QColor::fromRgba(Success); }
    static QColor errorText() { return QColor::fromRgba(ErrorText); }
    static QColor successText() { return QColor::fromRgba(SuccessText); }
    static QVariantList taskColors();

    // WCAG 2 relative luminance of the colour (its alpha is ignored).
    Q_INVOKABLE static double luminance(const QColor& color);
    // WCAG 2 contrast ratio of two colours, from 1 to 21.
    Q_INVOKABLE static double contrast(const QColor& a, const QColor& b);
    // Ink or white, whichever reads better on the colour; ink wins a tie.
    Q_INVOKABLE static QColor onColor(const QColor& color);
    // The fill of a hovered (pressed false) or pressed control whose resting fill is the colour.
    Q_INVOKABLE static QColor stateFill(const QColor& color, bool pressed);
    // A colour moved by t (0 to 1) toward another, alpha included.
    Q_INVOKABLE static QColor mix(const QColor& from, const QColor& to, double t);
    // How a task stores its colour: the decimal text of the 32-bit ARGB value.
    Q_INVOKABLE static QString argbText(const QColor& color);
};

} // namespace tandrel
