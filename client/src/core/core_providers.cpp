/*
 * Defines the root providers: a preference store that must be overridden before it is read, the
 * wall clock, a securely seeded random generator, and the build-time addresses.
 */
#include "core/core_providers.h"

#include <stdexcept>

namespace tandrel {

const state::Provider<std::shared_ptr<PreferenceStore>> sharedPreferencesProvider{
    "sharedPreferencesProvider", [](state::Ref&) -> std::shared_ptr<PreferenceStore> {
        // Reading it without an override throws logic_error on first read.
        throw std::logic_error("sharedPreferencesProvider not overridden");
    }};

const state::Provider<Clock> clockProvider{"clockProvider",
                                           [](state::Ref&) -> Clock { return [] { return QDateTime::currentDateTime(); }; }};

const state::Provider<std::shared_ptr<QRandomGenerator>> randomProvider{
    "randomProvider", [](state::Ref&) { return std::make_shared<QRandomGenerator>(QRandomGenerator::securelySeeded()); }};

// Only the build values: run-time overrides come from AppConfig::overriddenBy.
const state::Provider<AppConfig> appConfigProvider{"appConfigProvider",
                                                   [](state::Ref&) { return AppConfig::fromBuild(); }};

} // namespace tandrel
