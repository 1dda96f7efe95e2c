#pragma once

#include "core/app_config.h"
#include "core/state/value_provider.h"
#include "core/storage.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <functional>
#include <memory>

namespace tandrel {

// "Now" as a local date-time; every time rule of the application reads it, so tests can move time.
using Clock = std::function<QDateTime()>;

// The local preference store; given its value once at start-up.
extern const state::Provider<std::shared_ptr<PreferenceStore>> sharedPreferencesProvider;

// The wall clock, unless a test overrides it.
extern const state::Provider<Clock> clockProvider;

// A fresh unseeded generator for the draws, picks and slashes of the application.
extern const state::Provider<std::shared_ptr<QRandomGenerator>> randomProvider;

// Addresses of the task service, the version file and the download page.
extern const state::Provider<AppConfig> appConfigProvider;

} // namespace tandrel
