#pragma once

#include "core/api_client.h"
#include "core/http_client.h"
#include "support/scripted_server.h"

#include <QString>
#include <QTcpServer>

#include <chrono>
#include <memory>
#include <optional>

namespace tandrel::testing {

// A scripted server and task-service clients with short time-outs, so that a silent server fails within
// a second. `token` is what the interceptor reads at every request.
struct RepositoryFixture {
    std::shared_ptr<HttpClient> clientFor(const QUrl& base)
    {
        HttpClientOptions options = taskServiceOptions(base, [this] { return token; });
        options.connectTimeout = std::chrono::milliseconds(1000);
        options.receiveTimeout = std::chrono::milliseconds(500);
        return std::make_shared<HttpClient>(options);
    }

    // A client of the scripted server.
    std::shared_ptr<HttpClient> online() { return clientFor(server.url()); }

    // A client of a loopback port where nothing listens.
    std::shared_ptr<HttpClient> offline()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return clientFor(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    }

    ScriptedServer server;
    std::optional<QString> token;
};

} // namespace tandrel::testing
