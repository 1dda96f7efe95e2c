/*
 * Wraps QNetworkAccessManager in coroutines. HttpClient::start builds and sends a request, arms a
 * connect timer, and returns a shared State that owns the reply; send reads it to the end, while
 * stream waits for headers and hands it to an HttpStream. NextReplyEvent suspends until the reply
 * shows any progress, after which each loop rechecks its own condition. failureOf separates
 * transport failures from answers, and answers are then checked for a 2xx status unless anyStatus
 * is set. Destroying the last holder of a State aborts its reply.
 */
#include "core/http_client.h"

#include "core/state/container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <vector>

Q_LOGGING_CATEGORY(lcHttp, "tandrel.http")

using namespace Qt::StringLiterals;

namespace tandrel {

struct HttpStream::State {
    // Disconnecting before abort keeps the signals the abort raises from reaching waiters or the
    // timer while the state is being destroyed.
    ~State()
    {
        if (connectTimer)
            connectTimer->stop();
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    }

    QPointer<QNetworkReply> reply;
    // Parented to the reply, so the QPointer clears when the reply goes.
    QPointer<QTimer> connectTimer;
    std::chrono::milliseconds connectTimeout {0};
    std::chrono::milliseconds receiveTimeout {0};
    bool anyStatus = false;
    // Set only by the connect timer, so that failureOf can tell its abort from a receive time-out.
    bool connectTimedOut = false;
    // Set by cancel; next then ends quietly with nullopt, while readToEnd reports "request
    // cancelled".
    bool cancelled = false;
};

namespace {

// Resumes the awaiting coroutine at the next sign of life of a reply: headers, bytes, the end, or its
// destruction together with its network manager.
class NextReplyEvent {
public:
    explicit NextReplyEvent(QNetworkReply* reply) : m_reply(reply) { }

    // A vanished reply has nothing to wait for, so the coroutine goes straight on.
    bool await_ready() const noexcept { return m_reply == nullptr; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        // All four connections are cut before resuming, so only the first signal resumes the
        // coroutine and a later one cannot resume it twice.
        const auto resume = [this, handle] {
            for (const auto& connection : m_connections)
                QObject::disconnect(connection);
            m_connections.clear();
            handle.resume();
        };
        // destroyed is included so that a reply deleted together with its manager still wakes the
        // waiter, which then sees a null QPointer.
        m_connections = {
            QObject::connect(m_reply, &QNetworkReply::metaDataChanged, resume),
            QObject::connect(m_reply, &QIODevice::readyRead, resume),
            QObject::connect(m_reply, &QNetworkReply::finished, resume),
            QObject::connect(m_reply, &QObject::destroyed, resume),
        };
    }

    void await_resume() const noexcept { }

private:
    QNetworkReply* m_reply;
    std::vector<QMetaObject::Connection> m_connections;
};

bool headersIn(const QNetworkReply& reply)
{
    // The status attribute appears once the head is parsed, so a valid value means headers have
    // arrived.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// Why a finished (or vanished) request produced no answer; nothing when it did, whatever the status.
std::optional<HttpError> failureOf(const HttpStream::State& state)
{
    // Checked first, because cancel's abort also ends the reply with OperationCanceledError, which
    // would otherwise read as a receive time-out.
    if (state.cancelled)
        return HttpError(HttpError::Kind::Connection, u"request cancelled"_s);
    if (!state.reply)
        return HttpError(HttpError::Kind::Connection, u"request abandoned"_s);
    const QNetworkReply& reply = *state.reply;
    // An unfinished reply is not a failure yet; stream asks this right after headers arrive.
    if (!reply.isFinished() || reply.error() == QNetworkReply::NoError)
        return std::nullopt;
    // Checked before the cancel error below, because the connect timer also aborts and so yields
    // OperationCanceledError.
    if (state.connectTimedOut)
        return HttpError(HttpError::Kind::ConnectTimeout,
            u"connect timed out after %1 ms"_s.arg(state.connectTimeout.count()));
    // A transfer time-out ends the reply like an abort.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return HttpError(HttpError::Kind::ReceiveTimeout,
            u"receive timed out after %1 ms"_s.arg(state.receiveTimeout.count()));
    // Content, protocol and server errors with a status are answers; the rest never reached the service.
    if (reply.error() >= QNetworkReply::ContentAccessDenied && headersIn(reply))
        return std::nullopt;
    // E.g. a 404 ends with ContentNotFoundError and a status, and counts as an answer above; a
    // refused connection has no status and lands here.
    return HttpError(HttpError::Kind::Connection, reply.errorString());
}

HttpResponse responseHead(const QNetworkReply& reply)
{
    // Without headers the status reads 0 and the content type is empty.
    return HttpResponse{
        .statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        .contentType = reply.header(QNetworkRequest::ContentTypeHeader).toByteArray(),
        .body = {},
    };
}

QCoro::Task<HttpResponse> readToEnd(std::shared_ptr<HttpStream::State> state)
{
    // Loops because one event may be only headers or a chunk; only finishing or losing the reply
    // ends the wait.
    while (state->reply && !state->reply->isFinished())
        co_await NextReplyEvent(state->reply);
    if (auto failure = failureOf(*state))
        throw *failure;
    HttpResponse response = responseHead(*state->reply);
    response.body = state->reply->readAll();
    co_return response;
}

HttpError badStatus(HttpResponse response)
{
    const int status = response.statusCode;
    // The response travels inside the error, so callers can still read the refused body.
    return HttpError(HttpError::Kind::BadStatus, u"HTTP status %1"_s.arg(status), std::move(response));
}

} // namespace

bool HttpResponse::isJson() const
{
    // E.g. "Application/Problem+JSON; charset=utf-8" becomes "application/problem+json", which the
    // +json suffix accepts.
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime.endsWith("+json");
}

QJsonValue HttpResponse::data() const
{
    // An empty body is null rather than an empty string, whatever the content type.
    if (body.isEmpty())
        return QJsonValue::Null;
    if (isJson()) {
        // Wrapped in a list so that bare numbers and strings parse too.
        QJsonParseError error;
        // E.g. body 42 parses as [42], giving the number 42; body 1,2 gives two elements and falls
        // back to text.
        const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            return document.array().first();
    }
    return QString::fromUtf8(body);
}

HttpError::HttpError(Kind kind, const QString& message, std::optional<HttpResponse> response)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_response(std::move(response))
{
}

HttpStream::HttpStream(std::shared_ptr<State> state) : m_state(std::move(state)) { }

HttpStream::~HttpStream()
{
    cancel();
}

int HttpStream::statusCode() const
{
    return m_state->reply ? responseHead(*m_state->reply).statusCode : 0;
}

QByteArray HttpStream::contentType() const
{
    return m_state->reply ? responseHead(*m_state->reply).contentType : QByteArray();
}

QCoro::Task<std::optional<QByteArray>> HttpStream::next()
{
    // Copied so the state outlives this coroutine's object if the stream is destroyed while it
    // waits.
    const std::shared_ptr<State> state = m_state;
    while (true) {
        if (state->cancelled)
            co_return std::nullopt;
        // A reply that vanished without a cancel is reported as abandoned.
        if (!state->reply)
            throw *failureOf(*state);
        // Buffered bytes are handed out before a finished reply's error is checked, so data
        // received before a failure still arrives.
        if (state->reply->bytesAvailable() > 0)
            co_return state->reply->readAll();
        if (state->reply->isFinished()) {
            if (auto failure = failureOf(*state))
                throw *failure;
            co_return std::nullopt;
        }
        co_await NextReplyEvent(state->reply);
    }
}

QCoro::Task<QByteArray> HttpStream::readAll()
{
    QByteArray body;
    // Stops at the first nullopt, which a cancelled stream also gives, so a cancel yields a short
    // body rather than an error.
    while (const auto bytes = co_await next())
        body += *bytes;
    co_return body;
}

void HttpStream::cancel()
{
    // Set before abort so that a waiter resumed by the abort's signals already sees it.
    m_state->cancelled = true;
    if (m_state->reply)
        m_state->reply->abort();
}

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_network(std::make_unique<QNetworkAccessManager>())
{
}

HttpClient::~HttpClient() = default;

void HttpClient::close()
{
    // Only new requests are refused; requests already running carry on.
    m_closed = true;
}

QNetworkRequest HttpClient::buildRequest(const QString& path, const RequestOptions& options, bool hasBody) const
{
    // A path with its own scheme is a full address and ignores the base.
    QUrl url(path);
    if (url.scheme().isEmpty() && !m_options.baseUrl.isEmpty()) {
        // Joined as text, so that a base address with a path keeps it.
        QString base = m_options.baseUrl.toString();
        while (base.endsWith(u'/'))
            base.chop(1);
        url = QUrl(base + u'/' + (path.startsWith(u'/') ? path.mid(1) : path));
    }
    if (!options.query.isEmpty())
        url.setQuery(options.query);

    QNetworkRequest request(url);
    if (hasBody && !m_options.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, m_options.contentType);
    // A per-request receive timeout wins over the client's; QNetworkRequest takes it in
    // milliseconds.
    request.setTransferTimeout(static_cast<int>(options.receiveTimeout.value_or(m_options.receiveTimeout).count()));
    // Plain-text HTTP/2 upgrades are not worth a round trip to the task service.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, url.scheme() == "https"_L1);
    if (m_options.interceptor)
        m_options.interceptor(request);
    return request;
}

std::shared_ptr<HttpStream::State> HttpClient::start(const QByteArray& method, const QString& path,
    const std::optional<QByteArray>& body, const RequestOptions& options)
{
    if (m_closed)
        throw HttpError(HttpError::Kind::Closed, u"client closed"_s);

    const QNetworkRequest request = buildRequest(path, options, body.has_value());
    auto state = std::make_shared<HttpStream::State>();
    state->anyStatus = options.anyStatus;
    state->connectTimeout = m_options.connectTimeout;
    // Read back from the request, so the time-out message reports the limit actually used.
    state->receiveTimeout = std::chrono::milliseconds(request.transferTimeout());
    // Methods that carry content say "Content-Length: 0" when they have none, as HTTP/1.1 asks.
    const bool carriesContent = body || method == "POST" || method == "PUT" || method == "PATCH";
    state->reply = carriesContent ? m_network->sendCustomRequest(request, method, body.value_or(QByteArray()))
                                  : m_network->sendCustomRequest(request, method);

    // QNetworkAccessManager has no connect time-out of its own: give up when the request has not gone out.
    QNetworkReply* reply = state->reply;
    // Parented to the reply, so the timer is deleted with it.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // Captured raw, so the timer does not keep the State alive; the State's destructor stops the
    // timer before the State goes.
    HttpStream::State* raw = state.get();
    QObject::connect(timer, &QTimer::timeout, reply, [raw, reply] {
        raw->connectTimedOut = true;
        reply->abort();
    });
    // Any of these means the request went out or ended, so the connect limit no longer applies and
    // the transfer time-out takes over.
    for (const auto signal : {&QNetworkReply::requestSent, &QNetworkReply::metaDataChanged, &QNetworkReply::finished})
        QObject::connect(reply, signal, timer, &QTimer::stop);
    timer->start(m_options.connectTimeout);
    state->connectTimer = timer;
    return state;
}

QCoro::Task<HttpResponse> HttpClient::send(QByteArray method, QString path, std::optional<QByteArray> body,
    RequestOptions options)
{
    const std::shared_ptr<HttpStream::State> state = start(method, path, body, options);
    HttpResponse response = co_await readToEnd(state);
    // The status is checked only after the whole body has arrived, so the error carries it.
    if (!options.anyStatus && !isSuccess(response.statusCode))
        throw badStatus(std::move(response));
    co_return response;
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpClient::stream(QByteArray method, QString path,
    std::optional<QByteArray> body, RequestOptions options)
{
    const std::shared_ptr<HttpStream::State> state = start(method, path, body, options);
    // Waits for the head only, not the body, unless the reply ends first.
    while (state->reply && !state->reply->isFinished() && !headersIn(*state->reply))
        co_await NextReplyEvent(state->reply);
    // An unfinished reply is fine to failureOf, so only one that ended badly or vanished before
    // its headers fails here.
    if (auto failure = failureOf(*state))
        throw *failure;
    // A refused status still drains the body into the error, as send does.
    if (!options.anyStatus && !isSuccess(responseHead(*state->reply).statusCode)) {
        // Awaited apart from the throw: GCC 12 mishandles a co_await inside a throw expression.
        HttpResponse refused = co_await readToEnd(state);
        throw badStatus(std::move(refused));
    }
    // Bytes buffered while waiting for headers come out of the stream's first next().
    co_return std::make_unique<HttpStream>(state);
}

const state::Provider<std::shared_ptr<HttpClient>> plainHttpProvider{
    "plainHttpProvider", [](state::Ref& ref) {
        // No base, content type or interceptor, so paths must be full addresses and no token is
        // sent.
        auto client = std::make_shared<HttpClient>(HttpClientOptions{});
        ref.onDispose([client] { client->close(); });
        return client;
    }};

} // namespace tandrel
