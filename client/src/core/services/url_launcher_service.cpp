/*
 * Opens a URL with the desktop's default handler, but only a valid http or https address that has
 * a host; a refusal or a handler that fails to start is logged and returns false. The provider
 * hands out a plain value.
 */
#include "core/services/url_launcher_service.h"

#include "core/services/services_logging.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace tandrel {

bool UrlLauncherService::launch(const QUrl& url) const
{
    // Lowered so that a scheme written as HTTPS is compared as https.
    const QString scheme = url.scheme().toLower();
    // A URL without a host, such as a bare "https:", is refused even though its scheme is allowed.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s)) {
        qCDebug(lcFeedback) << "Not a web address, not opened:" << url.toDisplayString();
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    qCDebug(lcFeedback) << "The browser could not be started for" << url.toDisplayString();
    return false;
}

const state::Provider<UrlLauncherService> urlLauncherServiceProvider{"urlLauncherServiceProvider",
                                                                     [](state::Ref&) { return UrlLauncherService {}; }};

} // namespace tandrel
