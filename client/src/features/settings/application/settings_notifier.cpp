/*
 * Keeps app settings in a notifier. They are loaded from the settings repository on build, and
 * each setter updates state and then persists it. The draw cost is also pushed to or pulled from
 * the v2 repository, clamped to the lottery bounds.
 */
#include "features/settings/application/settings_notifier.h"

#include "core/state/container.h"
#include "data/repositories/v2_repository.h"
#include "features/settings/application/settings_repository.h"

#include <algorithm>

namespace tandrel {

AppSettings SettingsNotifier::build(state::Ref& ref)
{
    return ref.watch(settingsRepositoryProvider)->load();
}

bool SettingsNotifier::_save(AppSettings settings)
{
    // State changes before the save, so listeners see the new value even when saving returns
    // false.
    setState(settings);
    return container().read(settingsRepositoryProvider)->save(settings);
}

bool SettingsNotifier::setVibrationEnabled(bool value)
{
    return _save(state().copyWith({.vibrationEnabled = value}));
}

bool SettingsNotifier::setConfettiEnabled(bool value)
{
    return _save(state().copyWith({.confettiEnabled = value}));
}

bool SettingsNotifier::setAutoReadTask(bool value)
{
    return _save(state().copyWith({.autoReadTask = value}));
}

bool SettingsNotifier::setSoundEnabled(bool value)
{
    return _save(state().copyWith({.soundEnabled = value}));
}

bool SettingsNotifier::setTipDisplayMode(TipDisplayMode mode)
{
    return _save(state().copyWith({.tipDisplayMode = mode}));
}

bool SettingsNotifier::setReduceMotion(std::optional<bool> value)
{
    // Passing no value sets the clear flag so copyWith is asked to drop the stored preference.
    return _save(state().copyWith({.reduceMotion = value, .clearReduceMotion = !value.has_value()}));
}

QCoro::Task<bool> SettingsNotifier::setLotteryPoints(qint64 points)
{
    // Keeps the notifier alive across the await below.
    auto self = shared_from_this();
    const qint64 clamped = std::clamp(points, kMinLotteryPoints, kMaxLotteryPoints);
    const bool saved = _save(state().copyWith({.lotteryPoints = clamped}));
    // The local save result is returned; the server call's outcome does not change it.
    co_await container().read(v2RepositoryProvider)->setDrawCost(clamped);
    co_return saved;
}

QCoro::Task<void> SettingsNotifier::syncDrawCostFromServer()
{
    auto self = shared_from_this();
    const std::optional<qint64> cost = co_await container().read(v2RepositoryProvider)->getDrawCost();
    // No cost from the server, or a notifier disposed during the await, leaves the settings as
    // they are.
    if (!cost || !mounted())
        co_return;
    const qint64 clamped = std::clamp(*cost, kMinLotteryPoints, kMaxLotteryPoints);
    if (clamped != state().lotteryPoints)
        _save(state().copyWith({.lotteryPoints = clamped}));
}

const state::NotifierProvider<SettingsNotifier> settingsProvider{"settingsProvider"};

} // namespace tandrel
