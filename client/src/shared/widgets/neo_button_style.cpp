/*
 * Maps a NeoButton's variant, size and optional custom fill to its colours and measures, as static
 * calls made from QML. The colour rules build on each other: label() and outlined() both defer to
 * the same custom-fill test as fill(), and label() picks its contrast colour from the fill that
 * fill() returns.
 */
#include "shared/widgets/neo_button_style.h"

#include "shared/widgets/neo_colors.h"

namespace tandrel {

namespace {

// A fully transparent custom fill means "no custom fill" (QML's default colour).
bool isCustom(const QColor& fill)
{
    // The default argument, an invalid QColor, and any colour with zero alpha both count as "no
    // custom fill".
    return fill.isValid() && fill.alpha() > 0;
}

} // namespace

QColor NeoButtonStyle::fill(int variant, const QColor& customFill)
{
    if (isCustom(customFill))
        return customFill;
    switch (variant) {
    case NeoButtonVariant::Primary:
        return NeoColors::primary();
    case NeoButtonVariant::Secondary:
        return NeoColors::surface();
    case NeoButtonVariant::Success:
        return NeoColors::success();
    case NeoButtonVariant::Danger:
        return NeoColors::danger();
    default:
        // Ghost and any value outside the enum fall here.
        return Qt::transparent;
    }
}

QColor NeoButtonStyle::label(int variant, const QColor& customFill)
{
    // A transparent fill is black in RGB, so onColor would pick white; a ghost button without a
    // fill sits on the page instead, so it gets ink.
    if (variant == NeoButtonVariant::Ghost && !isCustom(customFill))
        return NeoColors::ink();
    return NeoColors::onColor(fill(variant, customFill));
}

bool NeoButtonStyle::outlined(int variant, const QColor& customFill)
{
    return variant != NeoButtonVariant::Ghost || isCustom(customFill);
}

int NeoButtonStyle::minHeight(int size)
{
    switch (size) {
    case NeoButtonSize::Large:
        return 52;
    case NeoButtonSize::Medium:
        return 44;
    // Any size other than Large or Medium, including unknown values, gets the Small measures.
    default:
        return 36;
    }
}

int NeoButtonStyle::horizontalPadding(int size)
{
    switch (size) {
    case NeoButtonSize::Large:
        return 24;
    case NeoButtonSize::Medium:
        return 16;
    default:
        return 12;
    }
}

int NeoButtonStyle::verticalPadding(int size)
{
    switch (size) {
    case NeoButtonSize::Large:
        return 12;
    case NeoButtonSize::Medium:
        return 8;
    default:
        return 4;
    }
}

int NeoButtonStyle::fontSize(int size)
{
    return size == NeoButtonSize::Small ? 14 : 15;
}

int NeoButtonStyle::fontWeight(int size)
{
    return size == NeoButtonSize::Small ? 700 : 800;
}

} // namespace tandrel
