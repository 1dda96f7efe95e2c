/*
 * Hands out the version string built into the program: currentVersionProvider watches
 * appInfoServiceProvider and awaits the service's version().
 */
#include "core/services/app_info_service.h"

namespace tandrel {

QCoro::Task<QString> AppInfoService::version() const
{
    // TANDREL_APP_VERSION has to expand to a string literal, because QStringLiteral accepts only
    // literals.
    co_return QStringLiteral(TANDREL_APP_VERSION);
}

const state::Provider<AppInfoService> appInfoServiceProvider{"appInfoServiceProvider",
                                                             [](state::Ref&) { return AppInfoService {}; }};

const state::AsyncProvider<QString> currentVersionProvider{
    "currentVersionProvider", [](state::Ref& ref) -> QCoro::Task<QString> {
        const AppInfoService info = ref.watch(appInfoServiceProvider);
        co_return co_await info.version();
    }};

} // namespace tandrel
