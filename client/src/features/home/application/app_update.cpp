/*
 * Fetches the running and the latest version through one async holder, and offers a coroutine that
 * waits for that holder to leave its loading state before handing back the pair or raising
 * VersionCheckError.
 */
#include "features/home/application/app_update.h"

#include "core/services/app_info_service.h"
#include "shared/widgets/neo_completer.h"

namespace tandrel {

const state::AsyncProvider<AppUpdateInfo> appUpdateProvider{
    "appUpdateProvider", [](state::Ref& ref) -> QCoro::Task<AppUpdateInfo> {
        const AppInfoService info = ref.watch(appInfoServiceProvider);
        const std::shared_ptr<AppVersionRepository> versions = ref.watch(appVersionRepositoryProvider);
        QString current = co_await info.version();
        QString latest = co_await versions->fetchLatestVersion();
        co_return AppUpdateInfo{std::move(current), std::move(latest)};
    }};

QCoro::Task<AppUpdateInfo> appUpdateValue(state::Container& container)
{
    state::AsyncValue<AppUpdateInfo> value = container.read(appUpdateProvider);
    if (value.isLoading()) {
        // While loading, a completer is resolved by the first non-loading value the listener sees;
        // the subscription is held for the whole await, so the listener stays in place until it
        // fires.
        NeoCompleter<state::AsyncValue<AppUpdateInfo>> settled;
        const state::Subscription subscription
            = container.listen(appUpdateProvider, [settled](const state::AsyncValue<AppUpdateInfo>& next) {
                  if (!next.isLoading())
                      NeoCompleter(settled).complete(next);
              });
        value = co_await settled;
    }
    if (!value.hasValue())
        throw VersionCheckError(value.error().toStdString());
    co_return value.value();
}

} // namespace tandrel
