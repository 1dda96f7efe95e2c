/*
 * Builds changed copies of AppSettings and hashes them from every field, with the three states of
 * reduceMotion kept apart.
 */
#include "features/settings/domain/app_settings.h"

#include <QHashFunctions>

namespace tandrel {

AppSettings AppSettings::copyWith(const AppSettingsChanges& changes) const
{
    // Starts from a full copy, so every field absent from changes keeps its value.
    AppSettings next = *this;
    next.vibrationEnabled = changes.vibrationEnabled.value_or(vibrationEnabled);
    next.confettiEnabled = changes.confettiEnabled.value_or(confettiEnabled);
    next.autoReadTask = changes.autoReadTask.value_or(autoReadTask);
    next.lotteryPoints = changes.lotteryPoints.value_or(lotteryPoints);
    next.tipDisplayMode = changes.tipDisplayMode.value_or(tipDisplayMode);
    next.soundEnabled = changes.soundEnabled.value_or(soundEnabled);
    // clearReduceMotion is checked first, so with both set the result is null; a null reduceMotion
    // in changes leaves the field as it was, which is why clearing needs its own flag.
    if (changes.clearReduceMotion)
        next.reduceMotion.reset();
    else if (changes.reduceMotion)
        next.reduceMotion = changes.reduceMotion;
    return next;
}

size_t qHash(const AppSettings& settings, size_t seed)
{
    // Null, false and true of reduceMotion hash apart.
    const int reduceMotion = settings.reduceMotion ? (*settings.reduceMotion ? 2 : 1) : 0;
    // The tip mode is hashed by its index, as it is stored.
    return qHashMulti(seed, settings.vibrationEnabled, settings.confettiEnabled, settings.autoReadTask,
        settings.lotteryPoints, static_cast<int>(settings.tipDisplayMode), settings.soundEnabled, reduceMotion);
}

} // namespace tandrel
