#pragma once

#include "core/state/value_provider.h"
#include "core/storage.h"
#include "features/settings/domain/app_settings.h"

#include <memory>

namespace tandrel {

// Keeps AppSettings in the local preference store, one key per field.
class SettingsRepository {
public:
    explicit SettingsRepository(std::shared_ptr<PreferenceStore> store);

    // Missing keys give the defaults; an unknown tip mode gives the banner; the draw cost is taken as stored.
    AppSettings load() const;

    // Writes every field (the reduce-motion key is removed when it follows the system). The store writes
    // through at once, so this returns when all are written: false when any write failed.
    bool save(const AppSettings& settings);

private:
    std::shared_ptr<PreferenceStore> m_store;
};

extern const state::Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider;

} // namespace tandrel
