/*
 * Builds the task-service HTTP client from the configured service URL. Its interceptor asks a
 * callback for the current token as each request is built and adds it as a bearer header. The
 * provider makes one client per container and closes it on disposal.
 */
#include "core/api_client.h"

#include "core/auth_token_notifier.h"
#include "core/core_providers.h"
#include "core/state/container.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace tandrel {

void applyBearerToken(QNetworkRequest& request, const std::optional<QString>& token)
{
    // An empty string counts as no token, so a cleared token never produces "Bearer " with nothing
    // after it.
    if (token && !token->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
}

HttpClientOptions taskServiceOptions(const QUrl& baseUrl, std::function<std::optional<QString>()> currentToken)
{
    return HttpClientOptions{
        .baseUrl = baseUrl,
        .contentType = "application/json",
        .connectTimeout = 15s,
        .receiveTimeout = 30s,
        .interceptor = [currentToken = std::move(currentToken)](QNetworkRequest& request) {
            applyBearerToken(request, currentToken());
        },
    };
}

const state::Provider<std::shared_ptr<HttpClient>> apiClientProvider{
    "apiClientProvider", [](state::Ref& ref) {
        // Guarded, so once the container is destroyed the callback answers no token instead of
        // reading a dead container.
        QPointer<state::Container> container = &ref.container();
        auto client = std::make_shared<HttpClient>(taskServiceOptions(
            QUrl(ref.read(appConfigProvider).serviceUrl), [container]() -> std::optional<QString> {
                if (!container)
                    return std::nullopt;
                return container->read(authTokenProvider);
            }));
        ref.onDispose([client] { client->close(); });
        return client;
    }};

} // namespace tandrel
