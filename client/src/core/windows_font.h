#pragma once

#include <QString>

#include <optional>

namespace tandrel {

// Family name under which the screen font is registered.
inline constexpr auto customFontFamily = "MyCustomFont";

// Resource path of the bundled screen font (a CJK-capable TrueType font).
inline constexpr auto screenFontAsset = ":/assets/fonts/DroidSansFallbackFull.ttf";

// Registers the screen font as "MyCustomFont"; null when it cannot be loaded (the default font is used then).
std::optional<QString> loadWindowsFont(const QString& assetPath = QString::fromLatin1(screenFontAsset));

} // namespace tandrel
