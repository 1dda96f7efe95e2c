#pragma once

#include "core/services/feedback_settings.h"
#include "core/state/value_provider.h"

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace tandrel {

// The device's vibration motor.
class VibrationClient {
public:
    virtual ~VibrationClient() = default;
    virtual QCoro::Task<bool> hasVibrator() = 0;
    // Vibrates for the given time, without pattern or repeat, at the device's default strength.
    virtual QCoro::Task<> vibrate(std::chrono::milliseconds duration) = 0;
};

// The platform's vibration facility. Desktop machines have no vibration motor and Qt has no vibration API,
// so it reports none and never vibrates.
class PluginVibrationClient final : public VibrationClient {
public:
    QCoro::Task<bool> hasVibrator() override;
    QCoro::Task<> vibrate(std::chrono::milliseconds duration) override;
};

// Timed vibration, gated by the vibration preference at the moment of use.
class VibrationService {
public:
    VibrationService(std::shared_ptr<VibrationClient> client, PreferenceReader vibrationEnabled);

    QCoro::Task<> vibrate(std::chrono::milliseconds duration);

private:
    std::shared_ptr<VibrationClient> m_client;
    PreferenceReader m_vibrationEnabled;
};

extern const state::Provider<std::shared_ptr<VibrationClient>> vibrationClientProvider;
extern const state::Provider<std::shared_ptr<VibrationService>> vibrationServiceProvider;

} // namespace tandrel
