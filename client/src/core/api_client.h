#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tandrel {

// Adds "Authorization: Bearer <token>" when the token is set and not empty; otherwise leaves the request
// exactly as it is.
void applyBearerToken(QNetworkRequest& request, const std::optional<QString>& token);

// The task-service client: base address, JSON bodies, connect 15 s and receive 30 s, and the bearer token
// read from `currentToken` as each request leaves.
HttpClientOptions taskServiceOptions(const QUrl& baseUrl, std::function<std::optional<QString>()> currentToken);

// The task-service client. It reads the token at every request, so it is never rebuilt on sign-in or
// sign-out.
extern const state::Provider<std::shared_ptr<HttpClient>> apiClientProvider;

} // namespace tandrel
