#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "features/settings/domain/app_settings.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tandrel {

// The preferences. Every setter replaces the state at once (watchers see it before the store is written)
// and then saves the whole record; the result is false when the store could not be written, while the
// in-memory state keeps the new value.
class SettingsNotifier : public state::Notifier<AppSettings>, public std::enable_shared_from_this<SettingsNotifier> {
public:
    AppSettings build(state::Ref& ref) override;

    bool setVibrationEnabled(bool value);
    bool setConfettiEnabled(bool value);
    bool setAutoReadTask(bool value);
    bool setSoundEnabled(bool value);
    bool setTipDisplayMode(TipDisplayMode mode);
    // Null follows the system's setting again.
    bool setReduceMotion(std::optional<bool> value);

    // Clamped to 1 to 999 and saved, then sent to the service's profile; a failed send changes nothing
    // more. The result is that of the local save.
    QCoro::Task<bool> setLotteryPoints(qint64 points);

    // Adopts the service's draw cost (clamped) when it differs from the local one.
    QCoro::Task<void> syncDrawCostFromServer();

private:
    bool _save(AppSettings settings);
};

extern const state::NotifierProvider<SettingsNotifier> settingsProvider;

} // namespace tandrel
