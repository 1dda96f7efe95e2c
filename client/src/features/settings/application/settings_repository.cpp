/*
 * Maps AppSettings to and from the preference store under one fixed key per field. load reads each
 * key and falls back to the struct's defaults for missing ones, save writes every key, and the
 * provider builds the repository over the store from sharedPreferencesProvider.
 */
#include "features/settings/application/settings_repository.h"

#include "core/core_providers.h"
#include "core/state/container.h"

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {
// Stored key names: renaming one leaves the value under the old key unread, so load falls back to
// the default.
const QString kVibrationEnabled = u"vibration_enabled"_s;
const QString kConfettiEnabled = u"confetti_enabled"_s;
const QString kAutoReadTask = u"auto_read_task"_s;
const QString kLotteryPoints = u"lottery_points"_s;
const QString kTipDisplayMode = u"tip_display_mode"_s;
const QString kSoundEnabled = u"sound_enabled"_s;
const QString kReduceMotion = u"reduce_motion"_s;
} // namespace

SettingsRepository::SettingsRepository(std::shared_ptr<PreferenceStore> store) : m_store(std::move(store)) { }

AppSettings SettingsRepository::load() const
{
    // The tip mode is stored as the enum index; only 1 gives startupFullscreen, so 0, a missing
    // key or any other number such as 7 gives the banner.
    const qint64 modeIndex = m_store->getInt(kTipDisplayMode).value_or(0);
    const TipDisplayMode mode = modeIndex == 1 ? TipDisplayMode::startupFullscreen : TipDisplayMode::banner;
    // A missing reduce-motion key gives null, meaning the system's setting is followed;
    // lotteryPoints is not clamped here.
    return AppSettings{
        .vibrationEnabled = m_store->getBool(kVibrationEnabled).value_or(true),
        .confettiEnabled = m_store->getBool(kConfettiEnabled).value_or(true),
        .autoReadTask = m_store->getBool(kAutoReadTask).value_or(true),
        .lotteryPoints = m_store->getInt(kLotteryPoints).value_or(50),
        .tipDisplayMode = mode,
        .soundEnabled = m_store->getBool(kSoundEnabled).value_or(true),
        .reduceMotion = m_store->contains(kReduceMotion) ? m_store->getBool(kReduceMotion) : std::nullopt,
    };
}

bool SettingsRepository::save(const AppSettings& settings)
{
    // Every write is tried even after one fails, so as much as possible of the record is kept.
    bool ok = m_store->setBool(kVibrationEnabled, settings.vibrationEnabled);
    ok = m_store->setBool(kConfettiEnabled, settings.confettiEnabled) && ok;
    ok = m_store->setBool(kAutoReadTask, settings.autoReadTask) && ok;
    ok = m_store->setInt(kLotteryPoints, settings.lotteryPoints) && ok;
    ok = m_store->setInt(kTipDisplayMode, static_cast<qint64>(settings.tipDisplayMode)) && ok;
    ok = m_store->setBool(kSoundEnabled, settings.soundEnabled) && ok;
    // A null value removes the key instead of writing one, so the next load finds it absent and
    // returns null again.
    ok = (settings.reduceMotion ? m_store->setBool(kReduceMotion, *settings.reduceMotion)
                                : m_store->remove(kReduceMotion))
        && ok;
    return ok;
}

const state::Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider{
    "settingsRepositoryProvider",
    [](state::Ref& ref) { return std::make_shared<SettingsRepository>(ref.watch(sharedPreferencesProvider)); }};

} // namespace tandrel
