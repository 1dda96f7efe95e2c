#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace tandrel {

// The look of a NeoButton.
namespace NeoButtonVariant {
Q_NAMESPACE
QML_ELEMENT
enum Variant { Primary, Secondary, Success, Danger, Ghost };
Q_ENUM_NS(Variant)
} // namespace NeoButtonVariant

// The size of a NeoButton.
namespace NeoButtonSize {
Q_NAMESPACE
QML_ELEMENT
enum Size { Large, Medium, Small };
Q_ENUM_NS(Size)
} // namespace NeoButtonSize

// Colours and measures of NeoButton by variant, size and state.
class NeoButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Resting fill: a custom fill (not fully transparent) wins over the variant's.
    Q_INVOKABLE static QColor fill(int variant, const QColor& customFill = QColor());
    // Label colour on that fill (ink on a ghost button without a custom fill).
    Q_INVOKABLE static QColor label(int variant, const QColor& customFill = QColor());
    // Whether the button draws its ink outline (a ghost button without custom fill has none).
    Q_INVOKABLE static bool outlined(int variant, const QColor& customFill = QColor());
    // Minimum height of the visible button.
    Q_INVOKABLE static int minHeight(int size);
    // Horizontal padding.
    Q_INVOKABLE static int horizontalPadding(int size);
    // Vertical padding.
    Q_INVOKABLE static int verticalPadding(int size);
    // Label size in pixels.
    Q_INVOKABLE static int fontSize(int size);
    // Label weight.
    Q_INVOKABLE static int fontWeight(int size);
};

} // namespace tandrel
