#pragma once

#include "core/state/async_provider.h"
#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QString>

namespace tandrel {

// The application's own version.
class AppInfoService {
public:
    // The dotted version the program was built as, without a build number.
    QCoro::Task<QString> version() const;
};

extern const state::Provider<AppInfoService> appInfoServiceProvider;
extern const state::AsyncProvider<QString> currentVersionProvider;

} // namespace tandrel
