#pragma once

#include "core/state/value_provider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

Q_DECLARE_LOGGING_CATEGORY(lcHttp)

namespace tandrel {

// An answer that arrived, whatever its status.
struct HttpResponse {
    int statusCode = 0;
    QByteArray contentType;
    QByteArray body;

    // The body as JSON when the answer says it is JSON (text when it does not parse), otherwise as text;
    // an empty body is null.
    QJsonValue data() const;
    // Whether the answer says its body is JSON.
    bool isJson() const;
};

// A request that produced no acceptable answer: no connection, a time-out, a closed client, or (without
// the any-status policy) a status outside 200 to 299, in which case the answer is kept.
class HttpError : public std::runtime_error {
public:
    enum class Kind { Connection, ConnectTimeout, ReceiveTimeout, BadStatus, Closed };

    HttpError(Kind kind, const QString& message, std::optional<HttpResponse> response = std::nullopt);

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }
    const std::optional<HttpResponse>& response() const { return m_response; }

private:
    Kind m_kind;
    std::optional<HttpResponse> m_response;
};

// Settings fixed when a client is made.
struct HttpClientOptions {
    QUrl baseUrl {}; // paths are resolved against it; empty means every path is a full address
    QByteArray contentType {}; // sent with every request body when set
    std::chrono::milliseconds connectTimeout {10000};
    std::chrono::milliseconds receiveTimeout {10000}; // longest silence while waiting for bytes
    std::function<void(QNetworkRequest&)> interceptor {}; // runs on every request just before it is sent
};

// Settings of one request.
struct RequestOptions {
    bool anyStatus = false; // every status is an answer, not only 200 to 299
    std::optional<std::chrono::milliseconds> receiveTimeout {}; // replaces the client's for this request
    QUrlQuery query {};
};

// A body that is read while it arrives. Destroying it stops the request.
class HttpStream {
public:
    struct State;

    explicit HttpStream(std::shared_ptr<State> state);
    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    int statusCode() const;
    QByteArray contentType() const;

    // The bytes that arrived since the last call, waiting for some when none are there; nullopt once the
    // body has ended. Throws HttpError when the connection fails or stays silent too long.
    QCoro::Task<std::optional<QByteArray>> next();
    // The rest of the body.
    QCoro::Task<QByteArray> readAll();
    // Stops the request; later reads end at once.
    void cancel();

private:
    std::shared_ptr<State> m_state;
};

// An HTTP client on QNetworkAccessManager. Requests are coroutines on the UI thread.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends a request and waits for the whole answer. A request without body sends none.
    QCoro::Task<HttpResponse> send(QByteArray method, QString path, std::optional<QByteArray> body,
        RequestOptions options);

    // Sends a request and returns once the status and headers are in; the body is read from the stream.
    // A status the request does not accept throws HttpError with the whole answer.
    QCoro::Task<std::unique_ptr<HttpStream>> stream(QByteArray method, QString path, std::optional<QByteArray> body,
        RequestOptions options);

    // New requests fail with HttpError::Kind::Closed; requests under way finish.
    void close();
    bool isClosed() const { return m_closed; }

    const HttpClientOptions& options() const { return m_options; }
    // The request as it would be sent: address, headers, time-out, interceptor applied.
    QNetworkRequest buildRequest(const QString& path, const RequestOptions& options, bool hasBody) const;

    QNetworkAccessManager& network() { return *m_network; }

private:
    std::shared_ptr<HttpStream::State> start(const QByteArray& method, const QString& path,
        const std::optional<QByteArray>& body, const RequestOptions& options);

    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_closed = false;
};

// The client without base address, content type or token, for the version file: 10 s / 10 s.
extern const state::Provider<std::shared_ptr<HttpClient>> plainHttpProvider;

} // namespace tandrel
