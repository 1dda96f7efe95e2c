#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>

namespace tandrel {

// How tips are shown; stored as the index.
enum class TipDisplayMode {
    banner, // a banner on the home screen
    startupFullscreen, // a full-screen tip when the application starts
};

// What AppSettings::copyWith changes; a field left out keeps its value.
struct AppSettingsChanges {
    std::optional<bool> vibrationEnabled {};
    std::optional<bool> confettiEnabled {};
    std::optional<bool> autoReadTask {};
    std::optional<qint64> lotteryPoints {};
    std::optional<TipDisplayMode> tipDisplayMode {};
    std::optional<bool> soundEnabled {};
    std::optional<bool> reduceMotion {};
    bool clearReduceMotion = false; // back to following the system; wins over reduceMotion
};

// The user's preferences. Local to the machine, except the draw cost, which the service's profile mirrors.
struct AppSettings {
    bool vibrationEnabled = true;
    bool confettiEnabled = true;
    bool autoReadTask = true;
    qint64 lotteryPoints = 50; // whole points per draw, 1 to 999 when set by the application
    TipDisplayMode tipDisplayMode = TipDisplayMode::banner;
    bool soundEnabled = true;
    std::optional<bool> reduceMotion {}; // null follows the system's setting

    AppSettings copyWith(const AppSettingsChanges& changes) const;

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

inline constexpr qint64 kMinLotteryPoints = 1;
inline constexpr qint64 kMaxLotteryPoints = 999;

size_t qHash(const AppSettings& settings, size_t seed = 0);

} // namespace tandrel
