#pragma once

#include <QString>

namespace tandrel {

// The module of the application's Quick Controls style (every standard control in the kit's visual language).
inline constexpr auto appStyleName = "Tandrel.Theme";

// Applies the application theme before the first QML engine loads: the kit's Quick Controls style, and the
// screen font (falling back to "Microsoft YaHei UI", then "Segoe UI") at the body size as the font of every text.
void buildAppTheme(const QString& fontFamily);

} // namespace tandrel
