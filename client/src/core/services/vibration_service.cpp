/*
 * Each vibration request goes through VibrationService. It checks the preference reader on every
 * call, asks the client whether a vibrator exists, and only then asks it to vibrate. The plugin
 * client reports no vibrator and does nothing. The service provider builds the service from the
 * watched client provider and the preference.
 */
#include "core/services/vibration_service.h"

#include "core/state/container.h"

namespace tandrel {

QCoro::Task<bool> PluginVibrationClient::hasVibrator()
{
    co_return false;
}

QCoro::Task<> PluginVibrationClient::vibrate(std::chrono::milliseconds)
{
    co_return;
}

VibrationService::VibrationService(std::shared_ptr<VibrationClient> client, PreferenceReader vibrationEnabled)
    : m_client(std::move(client)), m_vibrationEnabled(std::move(vibrationEnabled))
{
}

QCoro::Task<> VibrationService::vibrate(std::chrono::milliseconds duration)
{
    // Checked first, so a disabled preference skips even the vibrator query.
    if (!m_vibrationEnabled())
        co_return;
    // The client stays alive for the whole request even if the holder is rebuilt meanwhile.
    const std::shared_ptr<VibrationClient> client = m_client;
    if (!co_await client->hasVibrator())
        co_return;
    co_await client->vibrate(duration);
}

const state::Provider<std::shared_ptr<VibrationClient>> vibrationClientProvider{
    "vibrationClientProvider",
    [](state::Ref&) -> std::shared_ptr<VibrationClient> { return std::make_shared<PluginVibrationClient>(); }};

const state::Provider<std::shared_ptr<VibrationService>> vibrationServiceProvider{
    "vibrationServiceProvider", [](state::Ref& ref) {
        // Watching the client provider makes a rebuild of the client rebuild the service as well.
        return std::make_shared<VibrationService>(ref.watch(vibrationClientProvider), vibrationEnabledReader(ref));
    }};

} // namespace tandrel
