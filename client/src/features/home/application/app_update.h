#pragma once

#include "core/state/async_provider.h"
#include "data/repositories/app_version_repository.h"

namespace tandrel {

// The running version and the latest one of the version file, fetched once per run; a failure stays an error
// until the holder is refreshed.
extern const state::AsyncProvider<AppUpdateInfo> appUpdateProvider;

// The next settled value of the holder: waits while it loads, raises VersionCheckError when the check failed.
QCoro::Task<AppUpdateInfo> appUpdateValue(state::Container& container);

} // namespace tandrel
