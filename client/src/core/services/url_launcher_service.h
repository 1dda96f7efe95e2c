#pragma once

#include "core/state/value_provider.h"

#include <QUrl>

namespace tandrel {

// Opens web addresses in the system browser.
class UrlLauncherService {
public:
    // Only http and https addresses are opened: anything else (a file, a custom scheme) could start
    // another program. False when the address was refused or the browser could not be started.
    bool launch(const QUrl& url) const;
};

extern const state::Provider<UrlLauncherService> urlLauncherServiceProvider;

} // namespace tandrel
