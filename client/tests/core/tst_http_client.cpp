/*
 * Runs HttpClient against a ScriptedServer fed with a queue of scripted replies, checking headers,
 * request shape, status handling, body decoding, transport failures, timeouts, closing, settings
 * and streaming. quickOptions gives a JSON client with 2 s limits for direct tests, while
 * AppFixture builds the application's clients through a container with a preference store in a
 * temporary folder. Each test enqueues the replies it needs, sends through await(), and then
 * inspects what the server recorded or the error the client returned.
 */
#include "core/api_client.h"
#include "core/auth_token_notifier.h"
#include "core/core_providers.h"
#include "core/http_client.h"
#include "core/state/container.h"
#include "core/storage.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/scripted_server.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::errorAs;
using tandrel::testing::ScriptedReply;
using tandrel::testing::ScriptedServer;

Q_DECLARE_METATYPE(HttpError::Kind)

namespace {

HttpClientOptions quickOptions(const QUrl& base)
{
    // JSON content type, 2 s connect and receive limits and no interceptor; tests that need other
    // limits change their copy.
    return HttpClientOptions{.baseUrl = base, .contentType = "application/json", .connectTimeout = 2s,
        .receiveTimeout = 2s, .interceptor = {}};
}

// A container like the application's: a local store in a temporary folder and the service address.
struct AppFixture {
    // dir is declared before preferences, so the folder exists when the store opens in it. The
    // service address goes into AppConfig as a string, with the two other fields left empty.
    explicit AppFixture(const QUrl& service)
        : preferences(PreferenceStore::open(dir.path())),
          container({sharedPreferencesProvider.overrideWithValue(preferences),
              appConfigProvider.overrideWithValue(AppConfig{service.toString(), {}, {}})})
    {
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
    state::Container container;
};

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    void bearerHeader_data();
    void bearerHeader();
    void tokenIsReadAtEveryRequest();
    void requestShape_data();
    void requestShape();
    void statusPolicy_data();
    void statusPolicy();
    void bodyDecoding_data();
    void bodyDecoding();
    void transportFailures_data();
    void transportFailures();
    void connectTimeoutIsItsOwn();
    void closedClientRefusesNewRequests();
    void clientSettings();
    void streamDeliversBytesAsTheyArrive();
    void streamReceiveTimeoutIsSilence();
    void streamStatusPolicy();
    void streamCancel();
};

void TestHttpClient::bearerHeader_data()
{
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<QByteArray>("expected"); // empty: no header at all

    QTest::newRow("no token") << std::optional<QString>() << QByteArray();
    // An empty token sends no header, the same as no token at all.
    QTest::newRow("empty token") << std::optional<QString>(u""_s) << QByteArray();
    QTest::newRow("token") << std::optional<QString>(u"abc.123"_s) << QByteArray("Bearer abc.123");
}

void TestHttpClient::bearerHeader()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(QByteArray, expected);

    ScriptedServer server;
    server.enqueue(ScriptedReply::json(200, "{}"));
    HttpClient client(taskServiceOptions(server.url(), [token] { return token; }));
    QVERIFY(!await(client.send("GET", u"/x"_s, std::nullopt, {})).error);

    // An empty expected value means the header must be missing altogether.
    QCOMPARE(server.lastRequest().hasHeader("Authorization"), !expected.isEmpty());
    QCOMPARE(server.lastRequest().header("Authorization"), expected);
}

void TestHttpClient::tokenIsReadAtEveryRequest()
{
    ScriptedServer server;
    AppFixture app(server.url());
    // One client serves all four requests while the token is set, changed and cleared, so the
    // header must follow the current token on every request.
    const auto client = app.container.read(apiClientProvider);
    const auto tokens = app.container.notifier(authTokenProvider);
    const auto request = [&] {
        server.enqueue(ScriptedReply::json(200, "{}"));
        return await(client->send("GET", u"/FocusItem"_s, std::nullopt, {.anyStatus = true}));
    };
    testing::LogCapture log;

    QVERIFY(!request().error);
    QVERIFY(!server.lastRequest().hasHeader("Authorization"));

    QVERIFY(!await(tokens->set(u"first-token"_s)).error);
    QVERIFY(!request().error);
    QCOMPARE(server.lastRequest().header("Authorization"), "Bearer first-token");
    // Setting the token also stores it under "token" in the preferences; clearing it removes that
    // key.
    QCOMPARE(app.preferences->getString(u"token"_s), u"first-token"_s);

    QVERIFY(!await(tokens->set(u"second-token"_s)).error);
    QVERIFY(!request().error);
    QCOMPARE(server.lastRequest().header("Authorization"), "Bearer second-token");

    QVERIFY(!await(tokens->clear()).error);
    QVERIFY(!request().error);
    QVERIFY(!server.lastRequest().hasHeader("Authorization"));
    QVERIFY(!app.preferences->contains(u"token"_s));

    // Reading the provider again gives the same client, so the token changes did not rebuild it.
    QCOMPARE(app.container.read(apiClientProvider), client);
    QCOMPARE(server.requests().size(), 4);
    // No captured log line may contain either token.
    for (const QString& line : log.lines())
        QVERIFY2(!line.contains(u"first-token"_s) && !line.contains(u"second-token"_s), qPrintable(line));
}

void TestHttpClient::requestShape_data()
{
    // basePath is appended to the server address, and expectedPath is the path the server must
    // receive.
    QTest::addColumn<QString>("basePath");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<QByteArray>>("body");
    QTest::addColumn<QString>("expectedPath");

    QTest::newRow("get with query") << QString() << QByteArray("GET") << u"/FocusItem/getmydataV2"_s
                                    << u"TodayStr=20240503"_s << std::optional<QByteArray>()
                                    << u"/FocusItem/getmydataV2"_s;
    QTest::newRow("post json") << QString() << QByteArray("POST") << u"/Reward/points"_s << QString()
                               << std::optional<QByteArray>("250") << u"/Reward/points"_s;
    QTest::newRow("post without body") << QString() << QByteArray("POST") << u"/api/v2/rewards/draw"_s
                                       << QString() << std::optional<QByteArray>() << u"/api/v2/rewards/draw"_s;
    QTest::newRow("patch chinese") << QString() << QByteArray("PATCH") << u"/api/v2/tasks/3"_s << QString()
                                   << std::optional<QByteArray>(u"{\"name\":\"写\"}"_s.toUtf8())
                                   << u"/api/v2/tasks/3"_s;
    QTest::newRow("delete") << QString() << QByteArray("DELETE") << u"/FocusItem/9"_s << QString()
                            << std::optional<QByteArray>() << u"/FocusItem/9"_s;
    // A base ending in "/" and a path starting with "/" join with a single slash.
    QTest::newRow("base with path") << u"/prefix/"_s << QByteArray("PUT") << u"/FocusItem/updateindex"_s
                                    << QString() << std::optional<QByteArray>("{}")
                                    << u"/prefix/FocusItem/updateindex"_s;
    // A base without a trailing slash and a relative path still join with one slash between them.
    QTest::newRow("relative path") << u"/prefix"_s << QByteArray("GET") << u"login"_s << QString()
                                   << std::optional<QByteArray>() << u"/prefix/login"_s;
}

void TestHttpClient::requestShape()
{
    QFETCH(QString, basePath);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(std::optional<QByteArray>, body);
    QFETCH(QString, expectedPath);

    ScriptedServer server;
    server.enqueue(ScriptedReply::json(200, "{}"));
    HttpClient client(taskServiceOptions(QUrl(server.url().toString() + basePath), [] { return std::nullopt; }));
    const auto outcome = await(client.send(method, path, body, {.query = QUrlQuery(query)}));
    QVERIFY(!outcome.error);

    const auto& request = server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, expectedPath);
    QCOMPARE(request.query.toString(), query);
    QCOMPARE(request.body, body.value_or(QByteArray()));
    // Content-Type is sent only when there is a body.
    QCOMPARE(request.header("Content-Type"), body ? QByteArray("application/json") : QByteArray());
    // POST, PUT and PATCH carry Content-Length even without a body; a bodiless POST, for example,
    // must send "0".
    const bool carriesContent = body || method == "POST" || method == "PUT" || method == "PATCH";
    QCOMPARE(request.header("Content-Length"), carriesContent ? QByteArray::number(request.body.size()) : QByteArray());
    // The request must not ask for a protocol upgrade.
    QVERIFY(!request.hasHeader("Upgrade"));
}

void TestHttpClient::statusPolicy_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("anyStatus");
    QTest::addColumn<bool>("isResponse");

    // Each status gets two rows. By default only codes under 300 are answers and the rest are
    // errors; with anyStatus every code is an answer.
    for (const int status : {200, 201, 204, 401, 404, 409, 500, 502}) {
        const bool success = status < 300;
        QTest::addRow("%d default", status) << status << false << success;
        QTest::addRow("%d any status", status) << status << true << true;
    }
}

void TestHttpClient::statusPolicy()
{
    QFETCH(int, status);
    QFETCH(bool, anyStatus);
    QFETCH(bool, isResponse);

    ScriptedServer server;
    // 204 carries no body, so it is scripted empty; the other codes carry an error object that
    // must come back unchanged either way.
    const QByteArray body = status == 204 ? QByteArray() : QByteArray(R"({"error":{"code":"X"}})");
    server.enqueue(status == 204 ? ScriptedReply::empty(204) : ScriptedReply::json(status, body));
    HttpClient client(quickOptions(server.url()));
    const auto outcome = await(client.send("POST", u"/x"_s, QByteArray("1"), {.anyStatus = anyStatus}));

    if (isResponse) {
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value->statusCode, status);
        QCOMPARE(outcome.value->body, body);
        return;
    }
    // A rejected status still keeps the response, so the server's error body can be read from the
    // error.
    const auto error = errorAs<HttpError>(outcome);
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::BadStatus);
    QVERIFY(error->response());
    QCOMPARE(error->response()->statusCode, status);
    QCOMPARE(error->response()->body, body);
}

void TestHttpClient::bodyDecoding_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonValue>("expected");

    QTest::newRow("object") << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"a":1})")
                            << QJsonValue(QJsonObject{{u"a"_s, 1}});
    QTest::newRow("array") << QByteArray("application/json") << QByteArray("[1]") << QJsonValue(QJsonArray{1});
    // Whitespace around a JSON value is accepted.
    QTest::newRow("bare number") << QByteArray("application/json") << QByteArray(" 5700 ") << QJsonValue(5700);
    QTest::newRow("bare string") << QByteArray("application/json") << QByteArray(R"("晚安")") << QJsonValue(u"晚安"_s);
    QTest::newRow("problem json") << QByteArray("application/problem+json") << QByteArray("true") << QJsonValue(true);
    // Only JSON content types are parsed, so text/plain keeps its spaces.
    QTest::newRow("plain text stays text") << QByteArray("text/plain") << QByteArray(" 57 ") << QJsonValue(u" 57 "_s);
    // JSON that does not parse, including two values in a row, comes back as the raw text rather
    // than as an error.
    QTest::newRow("broken json is text") << QByteArray("application/json") << QByteArray("{oops")
                                         << QJsonValue(u"{oops"_s);
    QTest::newRow("two values are text") << QByteArray("application/json") << QByteArray("1,2")
                                         << QJsonValue(u"1,2"_s);
    // An empty body gives JSON null.
    QTest::newRow("empty") << QByteArray("application/json") << QByteArray() << QJsonValue(QJsonValue::Null);
}

void TestHttpClient::bodyDecoding()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, expected);

    ScriptedServer server;
    server.enqueue(ScriptedReply{.contentType = contentType, .pieces = {body}});
    HttpClient client(quickOptions(server.url()));
    const auto outcome = await(client.send("GET", u"/x"_s, std::nullopt, {}));

    QVERIFY(!outcome.error);
    QCOMPARE(outcome.value->data(), expected);
}

void TestHttpClient::transportFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply"); // Hangup with no server at all: a closed port
    QTest::addColumn<bool>("serverRuns");
    QTest::addColumn<HttpError::Kind>("kind");

    QTest::newRow("closed port") << ScriptedReply::hangup() << false << HttpError::Kind::Connection;
    QTest::newRow("connection dropped") << ScriptedReply::hangup() << true << HttpError::Kind::Connection;
    QTest::newRow("no answer") << ScriptedReply::silent() << true << HttpError::Kind::ReceiveTimeout;
    // Headers sent after 1500 ms exceed the 400 ms receive limit the test sets.
    QTest::newRow("answer too late") << ScriptedReply{.pieces = {"{}"}, .headerDelay = 1500ms} << true
                                     << HttpError::Kind::ReceiveTimeout;
    // The server hangs up after a partial body.
    QTest::newRow("dropped mid-body") << ScriptedReply{.pieces = {"{\"a\":"}, .hangupAfterPieces = true} << true
                                      << HttpError::Kind::Connection;
}

void TestHttpClient::transportFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, serverRuns);
    QFETCH(HttpError::Kind, kind);

    QUrl address;
    auto server = std::make_unique<ScriptedServer>();
    // Qt sends a request again once when the connection drops before any answer.
    for (int attempt = 0; attempt < 3; ++attempt)
        server->enqueue(reply);
    // The address is taken before the server is destroyed, so the closed-port row dials a port
    // that was just closed.
    address = server->url();
    if (!serverRuns)
        server.reset();

    HttpClientOptions options = quickOptions(address);
    // 400 ms keeps the time-out rows short; the timing check allows 350 ms up to just under 1400
    // ms.
    options.receiveTimeout = 400ms;
    HttpClient client(options);
    QElapsedTimer clock;
    clock.start();
    // Any-status does not turn a failure into an answer.
    const auto outcome = await(client.send("GET", u"/x"_s, std::nullopt, {.anyStatus = true}));

    const auto error = errorAs<HttpError>(outcome);
    QVERIFY(error);
    QCOMPARE(error->kind(), kind);
    QVERIFY(!error->response());
    QVERIFY(!error->message().isEmpty());
    // Only time-outs check timing: the error must come near the 400 ms limit, not at once and not
    // after the 1500 ms delay.
    if (kind == HttpError::Kind::ReceiveTimeout)
        QVERIFY2(clock.elapsed() >= 350 && clock.elapsed() < 1400, qPrintable(QString::number(clock.elapsed())));
}

void TestHttpClient::connectTimeoutIsItsOwn()
{
    // A SOCKS proxy that never answers keeps the connection from being made, while no byte flows either.
    testing::SilentServer proxy;
    // Port 9 is never reached, since every connection goes through the proxy.
    HttpClientOptions options = quickOptions(QUrl(u"http://127.0.0.1:9"_s));
    options.connectTimeout = 300ms;
    // The receive limit is long, so within 2 s only the 300 ms connect limit can end the wait.
    options.receiveTimeout = 5s;
    HttpClient client(options);
    client.network().setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, u"127.0.0.1"_s, proxy.port()));

    QElapsedTimer clock;
    clock.start();
    const auto outcome = await(client.send("GET", u"/x"_s, std::nullopt, {}));

    const auto error = errorAs<HttpError>(outcome);
    QVERIFY(error);
    QCOMPARE(error->kind(), HttpError::Kind::ConnectTimeout);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

void TestHttpClient::closedClientRefusesNewRequests()
{
    // The first request is under way when close() is called and still finishes with 200. The
    // second is refused as Closed without reaching the server, which records only one request.
    ScriptedServer server;
    server.enqueue(ScriptedReply{.pieces = {"{}"}, .headerDelay = 100ms});
    HttpClient client(quickOptions(server.url()));
    auto underWay = client.send("GET", u"/first"_s, std::nullopt, {});
    client.close();

    const auto refused = await(client.send("GET", u"/second"_s, std::nullopt, {}));
    QCOMPARE(errorAs<HttpError>(refused)->kind(), HttpError::Kind::Closed);
    const auto finished = await(std::move(underWay));
    QVERIFY(!finished.error);
    QCOMPARE(finished.value->statusCode, 200);
    QCOMPARE(server.requests().size(), 1);
}

void TestHttpClient::clientSettings()
{
    ScriptedServer server;
    AppFixture app(server.url());

    const auto api = app.container.read(apiClientProvider);
    QCOMPARE(api->options().baseUrl, server.url());
    QCOMPARE(api->options().contentType, QByteArray("application/json"));
    // The API client gets the configured base URL, JSON content type, a 15 s connect limit and a
    // 30000 ms transfer limit, which a per-request receiveTimeout replaces (60 s gives 60000).
    QCOMPARE(api->options().connectTimeout, 15s);
    QCOMPARE(api->buildRequest(u"/x"_s, {}, false).transferTimeout(), 30000);
    QCOMPARE(api->buildRequest(u"/x"_s, {.receiveTimeout = 60s}, false).transferTimeout(), 60000);

    const auto plain = app.container.read(plainHttpProvider);
    // The plain client has no base URL or content type, 10 s connect and transfer limits, and uses
    // an absolute URL as given, with no Content-Type header.
    QVERIFY(plain->options().baseUrl.isEmpty());
    QVERIFY(plain->options().contentType.isEmpty());
    QCOMPARE(plain->options().connectTimeout, 10s);
    const QNetworkRequest request = plain->buildRequest(u"http://files.example/version.txt"_s, {}, true);
    QCOMPARE(request.transferTimeout(), 10000);
    QCOMPARE(request.url(), QUrl(u"http://files.example/version.txt"_s));
    QVERIFY(!request.hasRawHeader("Content-Type"));
}

void TestHttpClient::streamDeliversBytesAsTheyArrive()
{
    ScriptedServer server;
    // The first piece ends inside a character and inside a JSON string, so whole bytes must be
    // passed on without waiting for complete lines.
    const QList<QByteArray> pieces{"data: {\"t\":\"先", "\"}\n\ndata: {\"t\":\"做\"}\n", "\ndata: [DONE]\n\n"};
    server.enqueue(ScriptedReply{.contentType = "text/event-stream", .pieces = pieces, .pieceDelay = 150ms,
        .chunked = true});
    HttpClientOptions options = quickOptions(server.url());
    options.receiveTimeout = 400ms; // longer than each pause, shorter than the whole answer
    HttpClient client(options);

    auto opened = await(client.stream("POST", u"/api/v2/ai/decompose"_s, QByteArray("{}"), {.anyStatus = true}));
    QVERIFY(!opened.error);
    HttpStream& stream = **opened.value;
    QCOMPARE(stream.statusCode(), 200);
    QCOMPARE(stream.contentType(), QByteArray("text/event-stream"));

    QList<QByteArray> received;
    while (true) {
        const auto next = await(stream.next());
        QVERIFY(!next.error);
        // An empty optional marks the end of the stream.
        if (!*next.value)
            break;
        received.append(**next.value);
    }
    QCOMPARE(received.join(), pieces.join());
    // Three or more chunks show that pieces were handed over as they came, not after the whole
    // body.
    QVERIFY2(received.size() >= 3, "the pieces came as one block");
}

void TestHttpClient::streamReceiveTimeoutIsSilence()
{
    ScriptedServer server;
    server.enqueue(ScriptedReply::silent());
    // One piece, then a 2 s pause, much longer than the 300 ms limit used below.
    server.enqueue(ScriptedReply{.pieces = {"data: a\n", "never"}, .pieceDelay = 2s, .chunked = true});
    HttpClient client(quickOptions(server.url()));

    // Silence before the headers: the stream does not open.
    const auto silent = await(client.stream("POST", u"/s"_s, QByteArray("{}"), {.receiveTimeout = 300ms}));
    QCOMPARE(errorAs<HttpError>(silent)->kind(), HttpError::Kind::ReceiveTimeout);

    // Silence after the first piece: the piece arrives, then the time-out.
    auto opened = await(client.stream("POST", u"/s"_s, QByteArray("{}"), {.receiveTimeout = 300ms}));
    QVERIFY(!opened.error);
    HttpStream& stream = **opened.value;
    QByteArray before;
    std::optional<HttpError> failure;
    // Reads until the first error, and every chunk before it must carry data.
    while (!failure) {
        const auto next = await(stream.next());
        failure = errorAs<HttpError>(next);
        if (!failure) {
            QVERIFY(*next.value);
            before += **next.value;
        }
    }
    QCOMPARE(before, QByteArray("data: a\n"));
    QCOMPARE(failure->kind(), HttpError::Kind::ReceiveTimeout);
}

void TestHttpClient::streamStatusPolicy()
{
    ScriptedServer server;
    // The same 500 reply is queued twice: with anyStatus the stream opens and readAll() gives the
    // body; without it, opening fails as BadStatus and the error carries that body.
    server.enqueue(ScriptedReply::json(500, R"({"error":{"message":"忙"}})"));
    server.enqueue(ScriptedReply::json(500, R"({"error":{"message":"忙"}})"));
    HttpClient client(quickOptions(server.url()));

    auto any = await(client.stream("POST", u"/s"_s, QByteArray("{}"), {.anyStatus = true}));
    QVERIFY(!any.error);
    QCOMPARE((*any.value)->statusCode(), 500);
    QCOMPARE(await((*any.value)->readAll()).value, QByteArray(R"({"error":{"message":"忙"}})"));

    const auto strict = await(client.stream("POST", u"/s"_s, QByteArray("{}"), {}));
    const auto error = errorAs<HttpError>(strict);
    QCOMPARE(error->kind(), HttpError::Kind::BadStatus);
    QCOMPARE(error->response()->body, QByteArray(R"({"error":{"message":"忙"}})"));
}

void TestHttpClient::streamCancel()
{
    ScriptedServer server;
    // The second piece is 3 s away. cancel() must end the pending next() at once with an empty
    // optional, the end-of-stream result, not an error.
    server.enqueue(ScriptedReply{.pieces = {"a", "b"}, .pieceDelay = 3s, .chunked = true});
    HttpClient client(quickOptions(server.url()));
    auto opened = await(client.stream("GET", u"/s"_s, std::nullopt, {}));
    QVERIFY(!opened.error);
    HttpStream& stream = **opened.value;
    QCOMPARE(*await(stream.next()).value, QByteArray("a"));

    QElapsedTimer clock;
    clock.start();
    auto pending = stream.next();
    stream.cancel();
    const auto after = await(std::move(pending));
    QVERIFY(!after.error);
    QVERIFY(!*after.value);
    // Well under the 3 s pause, so cancel() and not the piece ended the wait.
    QVERIFY(clock.elapsed() < 1000);
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
