/*
 * Exercises the repositories that speak to the legacy endpoints, checking how each one turns an
 * HTTP status, a transport failure or a body shape into a value, a null or false, or a typed
 * error. Each test builds a RepositoryFixture whose scripted server replays queued ScriptedReply
 * objects in order and records every request it receives. online() and offline() hand out clients,
 * and offline() is used where a transport failure is expected. outcomeOf folds nine operations
 * into one line of text so that data rows can share expectations, and goodBody supplies a body
 * each operation can parse. Later tests cover login, announcements with per-account read markers
 * kept in a temporary preference store, version parsing and comparison, and a provider container
 * that gives every repository the same client.
 */
#include "core/api_client.h"
#include "core/core_providers.h"
#include "core/state/container.h"
#include "data/models/json_fields.h"
#include "data/repositories/announcement_repository.h"
#include "data/repositories/app_version_repository.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/reward_repository.h"
#include "data/repositories/tip_repository.h"
#include "data/repositories/todo_cache_repository.h"
#include "data/repositories/todo_repository.h"
#include "data/repositories/v2_repository.h"
#include "features/user/application/current_user.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/repository_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::errorAs;
using tandrel::testing::LogCapture;
using tandrel::testing::RepositoryFixture;
using tandrel::testing::ScriptedReply;

namespace {

// A complete bundle for getMyData. bundleAnswers reads back its user's name, its single item and
// the reward list of its one pool.
const QByteArray kBundleJson = R"({"user": {"id": 2, "name": "amy", "createTime": "2024-05-01T08:00:00Z",
    "focusItemId": 7, "lastFocusTime": "2024-05-02T08:00:00Z", "points": 1250, "tips": []},
    "items": [{"id": 7, "name": "写报告"}], "rewardItems": [], "rewardPools": [{"id": 1, "rewards": ["奶茶"]}],
    "time": "2024-05-03T12:00:00+08:00"})";

// The outcome of one legacy operation as one line: "ok" (a value), "null", "true" or "false".
QCoro::Task<QString> outcomeOf(std::shared_ptr<HttpClient> client, QString operation)
{
    // Turns the has_value() of a result into "ok" or "null", for operations that yield an optional
    // rather than a bool.
    const auto text = [](bool set) { return set ? u"ok"_s : u"null"_s; };
    // The repositories are built on each call, on the client that is passed in, so each call of
    // outcomeOf issues only the one request for the chosen operation.
    TodoRepository todos(client);
    RewardRepository rewards(client);
    TipRepository tips(client);
    // Built outside the awaits: GCC 12 rejects braced lists inside a co_await expression.
    const QHash<qint64, qint64> positions{{7, 1}};
    // A one-entry pool and an empty tip list: the request content is irrelevant here, since only
    // the answer's status and body decide the outcome.
    const QStringList pool{u"a"_s};
    const QList<Tip> noTips;
    if (operation == "getMyData"_L1)
        co_return text((co_await todos.getMyData(u"20240503"_s)).has_value());
    if (operation == "setFocus"_L1)
        co_return (co_await todos.setFocus(7)) ? u"true"_s : u"false"_s;
    if (operation == "updateIndex"_L1)
        co_return (co_await todos.updateIndex(positions)) ? u"true"_s : u"false"_s;
    if (operation == "deleteTodo"_L1)
        co_return (co_await todos.deleteTodo(7)) ? u"true"_s : u"false"_s;
    if (operation == "getCompleted"_L1)
        co_return text((co_await todos.getCompleted()).has_value());
    if (operation == "addPoints"_L1)
        co_return text((co_await rewards.addPoints(100)).has_value());
    if (operation == "savePool"_L1)
        co_return text((co_await rewards.savePool(pool)).has_value());
    if (operation == "deleteItem"_L1)
        co_return (co_await rewards.deleteItem(3)) ? u"true"_s : u"false"_s;
    if (operation == "setTips"_L1)
        co_return text((co_await tips.setTips(noTips)).has_value());
    // No row expects this text, so a misspelled operation name fails the comparison instead of
    // passing quietly.
    co_return u"unknown operation"_s;
}

// A body each operation accepts from a success answer.
QByteArray goodBody(const QString& operation)
{
    // Each body matches what the operation parses, so in statusRules a bad outcome can only come
    // from the status code.
    if (operation == "getMyData"_L1)
        return kBundleJson;
    if (operation == "getCompleted"_L1 || operation == "setTips"_L1)
        return "[]";
    if (operation == "addPoints"_L1)
        return "5700";
    // The fallback is a reward-pool object. It serves savePool and every remaining operation, and
    // the rows expect each of them to succeed with it at their success status.
    return R"({"id": 1, "rewards": ["a"]})";
}

// Member order matters: dir is declared first, so the directory exists before
// PreferenceStore::open reads its path, and it is destroyed after this struct's reference to
// preferences is released.
struct TempStore {
    TempStore() : preferences(PreferenceStore::open(dir.path())) { }
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences;
};

} // namespace

// Each slot that has a matching _data slot runs once for every row added there.
class TestLegacyRepositories : public QObject {
    Q_OBJECT

private slots:
    void statusRules_data();
    void statusRules();
    void transportFailures_data();
    void transportFailures();
    void requestBodies();
    void bundleAnswers_data();
    void bundleAnswers();
    void completedAnswers();
    void pointsAnswers_data();
    void pointsAnswers();
    void poolAndTipAnswers();
    void login_data();
    void login();
    void registerAndDescription();
    void announcements();
    void announcementFailures_data();
    void announcementFailures();
    void parseVersion_data();
    void parseVersion();
    void isNewerVersion_data();
    void isNewerVersion();
    void versionFile_data();
    void versionFile();
    void holdersShareOneClient();
};

// Builds a matrix of nine operations by five statuses, in which only the operation's own success
// code gives the good outcome. For example, updateIndex at 200 expects "false" because it succeeds
// only on 204, and getMyData at 204 expects "null" because it succeeds only on 200.
void TestLegacyRepositories::statusRules_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    const struct {
        const char* operation;
        int success;
        const char* good;
        const char* bad;
    } rules[] = {
        {"getMyData", 200, "ok", "null"},
        {"setFocus", 200, "true", "false"},
        {"updateIndex", 204, "true", "false"},
        {"deleteTodo", 204, "true", "false"},
        {"getCompleted", 200, "ok", "null"},
        {"addPoints", 200, "ok", "null"},
        {"savePool", 200, "ok", "null"},
        {"deleteItem", 204, "true", "false"},
        {"setTips", 200, "ok", "null"},
    };
    // 9 operations times 5 statuses gives 45 rows, each named like "setFocus 404".
    for (const auto& rule : rules) {
        for (const int status : {200, 201, 204, 404, 500}) {
            QTest::addRow("%s %d", rule.operation, status)
                << QString::fromLatin1(rule.operation) << status
                << QString::fromLatin1(status == rule.success ? rule.good : rule.bad);
        }
    }
}

void TestLegacyRepositories::statusRules()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QString, expected);

    RepositoryFixture fixture;
    // A 204 answer carries no body, so it gets an empty reply. Every other status gets the good
    // body, which isolates the status rule.
    fixture.server.enqueue(status == 204 ? ScriptedReply::empty(204) : ScriptedReply::json(status, goodBody(operation)));
    LogCapture log;

    const auto outcome = await(outcomeOf(fixture.online(), operation));
    // A status the operation does not accept yields null or false, never an error.
    QVERIFY(!outcome.error);
    QCOMPARE(*outcome.value, expected);
    // Unlike transport failures, an unaccepted status is not logged at all.
    QCOMPARE(log.lines(), QStringList());
}

// Each row pairs an operation with its failure outcome and the prefix of the single log line that
// the failure must write.
void TestLegacyRepositories::transportFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("diagnostic");

    QTest::newRow("getMyData") << u"getMyData"_s << u"null"_s << u"Error fetching data: "_s;
    QTest::newRow("setFocus") << u"setFocus"_s << u"false"_s << u"Error setting focus todo: "_s;
    QTest::newRow("updateIndex") << u"updateIndex"_s << u"false"_s << u"Error updating indices: "_s;
    QTest::newRow("deleteTodo") << u"deleteTodo"_s << u"false"_s << u"Error deleting todo: "_s;
    QTest::newRow("getCompleted") << u"getCompleted"_s << u"null"_s << u"Error fetching completed todos: "_s;
    QTest::newRow("addPoints") << u"addPoints"_s << u"null"_s << u"Error adding points: "_s;
    QTest::newRow("savePool") << u"savePool"_s << u"null"_s << u"Error saving reward pool: "_s;
    QTest::newRow("deleteItem") << u"deleteItem"_s << u"false"_s << u"Error deleting reward item: "_s;
    QTest::newRow("setTips") << u"setTips"_s << u"null"_s << u"Error saving tips: "_s;
}

void TestLegacyRepositories::transportFailures()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    QFETCH(QString, diagnostic);

    RepositoryFixture fixture;
    // Two silent replies are queued, one for each call in case both of them reach the server. A
    // reply that never answers makes the online call fail in transport.
    for (int attempt = 0; attempt < 2; ++attempt)
        fixture.server.enqueue(ScriptedReply::silent());
    LogCapture log;

    // The offline call comes first. Both clients must give the same null or false outcome rather
    // than an error.
    QCOMPARE(*await(outcomeOf(fixture.offline(), operation)).value, expected);
    QCOMPARE(*await(outcomeOf(fixture.online(), operation)).value, expected);

    const QStringList lines = log.lines();
    // Exactly one diagnostic per failed call, two in all.
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines) {
        QVERIFY2(line.startsWith(diagnostic), qPrintable(line));
        // The line must go on past the prefix, so the underlying error text is appended to it.
        QVERIFY2(line.size() > diagnostic.size(), "the error is missing");
    }
}

// Checks the method, path, query, body and bearer header that each call sends. Every answer is a
// 599, so the calls fail, but only the outgoing requests are inspected.
void TestLegacyRepositories::requestBodies()
{
    RepositoryFixture fixture;
    // With a token set, every request below must carry "Bearer tok".
    fixture.token = u"tok"_s;
    const auto client = fixture.online();
    TodoRepository todos(client);
    RewardRepository rewards(client);
    TipRepository tips(client);
    AuthRepository auth(client);
    // Ten replies for the ten calls below.
    for (int i = 0; i < 10; ++i)
        fixture.server.enqueue(ScriptedReply::json(599, "{}"));

    await(todos.getMyData(u"20240503"_s));
    await(todos.setFocus(7));
    // The pairs go in as 12, 3, 7, but the expected body lists the keys in ascending numeric
    // order: 3, 7, 12.
    await(todos.updateIndex({{12, 0}, {3, 2}, {7, 1}}));
    await(todos.deleteTodo(7));
    await(todos.getCompleted());
    await(rewards.addPoints(250));
    // Duplicates are kept and the embedded quotes must come out escaped in the JSON body.
    await(rewards.savePool({u"奶茶"_s, u"奶茶"_s, u"电影 \"夜场\""_s}));
    await(rewards.deleteItem(3));
    // A default Tip is sent with both fields as JSON null, not left out.
    await(tips.setTips({Tip({.content = u"先做五分钟"_s, .confirmation = u"好"_s}), Tip()}));
    // The description is sent as a bare JSON string, with its quotes and newline escaped.
    await(auth.updateUserDescription(u"喜欢\"跑步\"\n和读书"_s));

    struct Expected {
        QByteArray method;
        QString path;
        QString query;
        QByteArray body;
    };
    // Listed in call order. Only getMyData carries a query, and each DELETE carries its id in the
    // path.
    const QList<Expected> expected{
        {"GET", u"/FocusItem/getmydataV2"_s, u"TodayStr=20240503"_s, ""},
        {"POST", u"/FocusItem/setfocus"_s, {}, "7"},
        {"PUT", u"/FocusItem/updateindex"_s, {}, R"({"3":2,"7":1,"12":0})"},
        {"DELETE", u"/FocusItem/7"_s, {}, ""},
        {"GET", u"/FocusItem"_s, {}, ""},
        {"POST", u"/Reward/points"_s, {}, "250"},
        {"POST", u"/Reward/pool"_s, {}, R"({"rewards":["奶茶","奶茶","电影 \"夜场\""]})"},
        {"DELETE", u"/Reward/3"_s, {}, ""},
        {"POST", u"/api/Tip"_s, {}, R"([{"content":"先做五分钟","confirmation":"好"},{"content":null,"confirmation":null}])"},
        {"POST", u"/Login/updateuserdescription"_s, {}, R"("喜欢\"跑步\"\n和读书")"},
    };
    // Requests are recorded in arrival order, so they are matched to expectations by index.
    const auto& requests = fixture.server.requests();
    QCOMPARE(requests.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(requests[i].method, expected[i].method);
        QCOMPARE(requests[i].path, expected[i].path);
        QCOMPARE(requests[i].query.toString(), expected[i].query);
        QCOMPARE(requests[i].body, expected[i].body);
        QCOMPARE(requests[i].header("Authorization"), "Bearer tok");
    }
}

// A body that is not an object gives no bundle. An object holding an unreadable item record still
// gives a bundle, with no user and no items, so the bad record is dropped instead of failing the
// call.
void TestLegacyRepositories::bundleAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // "null", "empty" or the name of the bundle's user

    QTest::newRow("bundle") << kBundleJson << u"amy"_s;
    QTest::newRow("array body") << QByteArray("[]") << u"null"_s;
    QTest::newRow("text body") << QByteArray("\"ok\"") << u"null"_s;
    QTest::newRow("unreadable record") << QByteArray(R"({"items": [{"name": 1}], "time": "2024-05-03T00:00:00Z"})")
                                       << u"empty"_s;
}

void TestLegacyRepositories::bundleAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    RepositoryFixture fixture;
    fixture.server.enqueue(ScriptedReply::json(200, body));
    TodoRepository repository(fixture.online());

    // The outcome's value is itself optional: empty for the "null" rows.
    const auto bundle = *await(repository.getMyData(u"20240503"_s)).value;
    if (expected == "null"_L1) {
        QVERIFY(!bundle);
    } else if (expected == "empty"_L1) {
        QVERIFY(bundle && !bundle->user() && bundle->items().isEmpty());
    } else {
        QCOMPARE(bundle->user()->name(), expected);
        QCOMPARE(bundle->items().size(), 1);
        QCOMPARE(bundle->rewardPools().first().rewards(), QStringList{u"奶茶"_s});
    }
}

// getCompleted is stricter than getMyData: a body of the wrong shape is a JsonFormatError, not a
// null.
void TestLegacyRepositories::completedAnswers()
{
    RepositoryFixture fixture;
    TodoRepository repository(fixture.online());

    fixture.server.enqueue(ScriptedReply::json(200, R"([{"id": 1, "completeTime": "2024-05-01T10:00:00"}])"));
    const auto done = *await(repository.getCompleted()).value;
    // A completeTime without a zone is read as a plain date and time, here 10:00 on the given day.
    QCOMPARE(done, QList<Todo>{Todo({.id = 1, .completeTime = QDateTime(QDate(2024, 5, 1), QTime(10, 0))})});

    fixture.server.enqueue(ScriptedReply::json(200, R"({"items": []})"));
    // An object where an array is expected is an error.
    QVERIFY(errorAs<JsonFormatError>(await(repository.getCompleted())));
    fixture.server.enqueue(ScriptedReply::json(200, "[1]"));
    // So is an array whose entries are not objects.
    QVERIFY(errorAs<JsonFormatError>(await(repository.getCompleted())));
}

// Points parsing rules: a JSON number is truncated (57.9 gives 57), and plain text or a JSON
// string is trimmed and read as a whole integer (" -3 " gives -3). Decimal text such as "5.5" is
// rejected even though a JSON fraction is accepted, and an object or an empty body gives no value.
void TestLegacyRepositories::pointsAnswers_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<qint64>>("expected");

    const QByteArray json = "application/json";
    QTest::newRow("number") << json << QByteArray("5700") << std::optional<qint64>(5700);
    QTest::newRow("fraction") << json << QByteArray("57.9") << std::optional<qint64>(57);
    QTest::newRow("text with blanks") << QByteArray("text/plain") << QByteArray(" 57 ") << std::optional<qint64>(57);
    QTest::newRow("json text") << json << QByteArray(R"(" -3 ")") << std::optional<qint64>(-3);
    QTest::newRow("text not a number") << QByteArray("text/plain") << QByteArray("many") << std::optional<qint64>();
    QTest::newRow("decimal text") << QByteArray("text/plain") << QByteArray("5.5") << std::optional<qint64>();
    QTest::newRow("object") << json << QByteArray(R"({"points": 5})") << std::optional<qint64>();
    QTest::newRow("empty") << json << QByteArray() << std::optional<qint64>();
}

void TestLegacyRepositories::pointsAnswers()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(std::optional<qint64>, expected);

    RepositoryFixture fixture;
    // The content type is set per row, so the same bytes can be read either as JSON or as plain
    // text.
    fixture.server.enqueue(ScriptedReply{.contentType = contentType, .pieces = {body}});
    RewardRepository repository(fixture.online());

    QCOMPARE(*await(repository.addPoints(100)).value, expected);
}

// For pools and tips, a top-level shape that is wrong gives an empty optional, while a field of
// the wrong type inside a record is a JsonFormatError.
void TestLegacyRepositories::poolAndTipAnswers()
{
    RepositoryFixture fixture;
    RewardRepository rewards(fixture.online());
    TipRepository tips(fixture.online());

    fixture.server.enqueue(ScriptedReply::json(200, R"({"id": 4, "rewards": ["a", "a"], "owner": 2})"));
    // Duplicate rewards survive the round trip, and the owner field in the answer is read into the
    // pool.
    QCOMPARE(*await(rewards.savePool({u"a"_s, u"a"_s})).value,
        RewardPool({.id = 4, .rewards = {u"a"_s, u"a"_s}, .owner = 2}));
    fixture.server.enqueue(ScriptedReply::json(200, R"(["a"])"));
    // An array where a pool object is expected gives no value rather than an error.
    QVERIFY(!await(rewards.savePool({})).value->has_value());

    fixture.server.enqueue(ScriptedReply::json(200, R"([{"content": "a", "confirmation": null}])"));
    // A null confirmation compares equal to a Tip whose confirmation is never set.
    QCOMPARE(*await(tips.setTips({})).value, QList<Tip>{Tip({.content = u"a"_s})});
    fixture.server.enqueue(ScriptedReply::json(200, R"({"tips": []})"));
    QVERIFY(!await(tips.setTips({})).value->has_value());
    fixture.server.enqueue(ScriptedReply::json(200, R"([{"content": 3}])"));
    // A numeric content field cannot be read, so the whole answer fails.
    QVERIFY(errorAs<JsonFormatError>(await(tips.setTips({}))));
}

// An empty token column means an AuthException is expected. The status column is the code that the
// exception must carry, and it is empty when no answer arrived. A non-2xx status wins over a
// usable token, as the server error row shows.
void TestLegacyRepositories::login_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("token"); // empty: AuthException expected
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<int>>("status");

    QTest::newRow("token") << ScriptedReply::json(200, R"({"token": "abc"})") << false << u"abc"_s << QString()
                           << std::optional<int>();
    QTest::newRow("empty token") << ScriptedReply::json(200, R"({"token": ""})") << false << QString()
                                 << u"登录响应缺少 token"_s << std::optional<int>(200);
    QTest::newRow("token not text") << ScriptedReply::json(200, R"({"token": 5})") << false << QString()
                                    << u"登录响应缺少 token"_s << std::optional<int>(200);
    QTest::newRow("array body") << ScriptedReply::json(200, "[]") << false << QString() << u"登录响应缺少 token"_s
                                << std::optional<int>(200);
    QTest::newRow("rejected") << ScriptedReply::json(401, "{}") << false << QString() << u"请求失败: /login"_s
                              << std::optional<int>(401);
    QTest::newRow("server error") << ScriptedReply::json(500, R"({"token": "abc"})") << false << QString()
                                  << u"请求失败: /login"_s << std::optional<int>(500);
    // With no service, only the presence of some message is checked, since its text comes from the
    // transport.
    QTest::newRow("no service") << ScriptedReply() << true << QString() << QString() << std::optional<int>();
}

void TestLegacyRepositories::login()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, offline);
    QFETCH(QString, token);
    QFETCH(QString, message);
    QFETCH(std::optional<int>, status);

    RepositoryFixture fixture;
    fixture.server.enqueue(reply);
    AuthRepository repository(offline ? fixture.offline() : fixture.online());

    // The password contains a quote so that the check at the send step also covers JSON escaping
    // in the login body.
    const auto outcome = await(repository.login(u"amy"_s, u"pa\"ss"_s));
    if (!token.isEmpty()) {
        QCOMPARE(*outcome.value, token);
        QCOMPARE(fixture.server.lastRequest().path, u"/login"_s);
        // The field names go out capitalised, as Username and Password.
        QCOMPARE(fixture.server.lastRequest().body, QByteArray(R"({"Username":"amy","Password":"pa\"ss"})"));
        return;
    }
    const auto error = errorAs<AuthException>(outcome);
    QVERIFY(error);
    QCOMPARE(error->statusCode(), status);
    if (offline)
        QVERIFY(!error->message().isEmpty());
    else
        QCOMPARE(error->message(), message);
    // what() joins the status and the message, for example "AuthException(401): " followed by the
    // message, or "AuthException(null): " when there is no status.
    QCOMPARE(QString::fromUtf8(error->what()),
        u"AuthException(%1): %2"_s.arg(status ? QString::number(*status) : u"null"_s, error->message()));
}

// Registration ignores the body of a success answer, even plain text. A refusal becomes an
// AuthException with its status, and updateUserDescription returns the user parsed from the
// answer.
void TestLegacyRepositories::registerAndDescription()
{
    RepositoryFixture fixture;
    AuthRepository repository(fixture.online());

    fixture.server.enqueue(ScriptedReply::text(200, "whatever"));
    QVERIFY(!await(repository.registerUser(u"bob"_s, u"pw"_s)).error);
    QCOMPARE(fixture.server.lastRequest().path, u"/Login/register"_s);
    QCOMPARE(fixture.server.lastRequest().body, QByteArray(R"({"Username":"bob","Password":"pw"})"));

    fixture.server.enqueue(ScriptedReply::json(409, R"({"error": "taken"})"));
    // The message names the request path, not the error text from the body.
    const auto taken = errorAs<AuthException>(await(repository.registerUser(u"bob"_s, u"pw"_s)));
    QCOMPARE(taken->statusCode(), 409);
    QCOMPARE(taken->message(), u"请求失败: /Login/register"_s);

    fixture.server.enqueue(ScriptedReply::json(200, R"({"id": 2, "name": "bob", "userDescription": "跑步",
        "createTime": "2024-05-01T08:00:00Z", "focusItemId": 0, "lastFocusTime": "2024-05-01T08:00:00Z",
        "points": 0})"));
    const auto user = await(repository.updateUserDescription(u"跑步"_s));
    QCOMPARE(user.value->description(), u"跑步"_s);

    fixture.server.enqueue(ScriptedReply::json(200, "\"ok\""));
    const auto invalid = errorAs<AuthException>(await(repository.updateUserDescription(u"x"_s)));
    QCOMPARE(invalid->message(), u"用户资料响应无效"_s);
    // A non-object answer is an AuthException that keeps the 200 status.
    QCOMPARE(invalid->statusCode(), 200);

    // A user record that cannot be read is not an AuthException.
    fixture.server.enqueue(ScriptedReply::json(200, R"({"id": 2})"));
    QVERIFY(errorAs<JsonFormatError>(await(repository.updateUserDescription(u"x"_s))));
}

// Read markers live in the preference store under a key ending in the account id. Once an
// announcement is marked read, fetchUnread hides it for that account only.
void TestLegacyRepositories::announcements()
{
    RepositoryFixture fixture;
    TempStore store;
    const QByteArray current = R"({"announcement": {"id": 4, "title": "更新", "content": "新功能"}})";
    AnnouncementRepository amy(fixture.online(), store.preferences, 2);
    // No signed-in user: this holder uses the marker key ending in 0.
    AnnouncementRepository nobody(fixture.online(), store.preferences, std::nullopt);

    fixture.server.enqueue(ScriptedReply::json(200, current));
    const auto unread = *await(amy.fetchUnread()).value;
    QCOMPARE(unread, Announcement({.id = 4, .title = u"更新"_s, .content = u"新功能"_s}));
    QVERIFY(*await(amy.markRead(*unread)).value);
    // Marking id 4 read for account 2 writes 4 under that account's key.
    QCOMPARE(store.preferences->getInt(u"announcement_read_id_2"_s), 4);

    fixture.server.enqueue(ScriptedReply::json(200, current));
    // The same announcement fetched again is no longer unread.
    QVERIFY(!await(amy.fetchUnread()).value->has_value());
    // Another account on the same machine has its own marker.
    fixture.server.enqueue(ScriptedReply::json(200, current));
    QCOMPARE(await(nobody.fetchUnread()).value->value().id(), 4);
    QCOMPARE(announcementReadKey(std::nullopt), u"announcement_read_id_0"_s);

    fixture.server.enqueue(ScriptedReply::json(200, R"({"announcement": null})"));
    // An explicit null announcement is "none", not an error.
    QVERIFY(!await(amy.fetchCurrent()).value->has_value());
    fixture.server.enqueue(ScriptedReply::json(200, R"({})"));
    // A missing announcement field is also "none".
    QVERIFY(!await(amy.fetchUnread()).value->has_value());
    QCOMPARE(fixture.server.lastRequest().path, u"/api/v2/announcement"_s);
}

// 404 surfaces as an HttpError. A 204 is an AnnouncementError whose what() is the given text, even
// though it is a 2xx status. A non-object body or an id given as text is a JsonFormatError.
void TestLegacyRepositories::announcementFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("error");

    QTest::newRow("404") << ScriptedReply::json(404, "{}") << u"HttpError"_s;
    QTest::newRow("204") << ScriptedReply::empty(204) << u"加载公告失败"_s;
    QTest::newRow("array") << ScriptedReply::json(200, "[]") << u"JsonFormatError"_s;
    QTest::newRow("id as text") << ScriptedReply::json(200, R"({"announcement": {"id": "4"}})")
                                << u"JsonFormatError"_s;
}

// The error column names the expected type, or otherwise holds the expected what() text.
void TestLegacyRepositories::announcementFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, error);

    RepositoryFixture fixture;
    TempStore store;
    fixture.server.enqueue(reply);
    AnnouncementRepository repository(fixture.online(), store.preferences, 2);

    const auto outcome = await(repository.fetchUnread());
    if (error == "HttpError"_L1)
        QVERIFY(errorAs<HttpError>(outcome));
    else if (error == "JsonFormatError"_L1)
        QVERIFY(errorAs<JsonFormatError>(outcome));
    else
        QCOMPARE(QString::fromUtf8(errorAs<AnnouncementError>(outcome)->what()), error);
}

// Only trimmed text of dot-separated digit runs parses. Any suffix, sign, empty part, letter or
// blank-only text gives no value.
void TestLegacyRepositories::parseVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QList<qint64>>>("expected");

    using Parts = std::optional<QList<qint64>>;
    QTest::newRow("three parts") << u"1.4.2"_s << Parts(QList<qint64>{1, 4, 2});
    QTest::newRow("two parts, blanks") << u" 1.4\n"_s << Parts(QList<qint64>{1, 4});
    QTest::newRow("one part") << u"7"_s << Parts(QList<qint64>{7});
    QTest::newRow("beta suffix") << u"1.4.2-beta"_s << Parts();
    QTest::newRow("build suffix") << u"1.4+7"_s << Parts();
    QTest::newRow("negative") << u"1.-4"_s << Parts();
    QTest::newRow("empty part") << u"1..4"_s << Parts();
    QTest::newRow("empty") << u"  "_s << Parts();
    QTest::newRow("letters") << u"v1.4"_s << Parts();
}

void TestLegacyRepositories::parseVersion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QList<qint64>>, expected);

    QCOMPARE(_parseVersion(text), expected);
}

// Parts are compared as numbers, one by one, with a missing part counting as zero: "1.4" against
// "1.4.0" is not newer, while "1.10" is newer than "1.9" because 10 is greater than 9. If either
// side is unreadable, the answer is false.
void TestLegacyRepositories::isNewerVersion_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("expected");

    QTest::newRow("major") << u"2.0"_s << u"1.9.9"_s << true;
    QTest::newRow("older") << u"1.9.9"_s << u"2.0"_s << false;
    QTest::newRow("missing part is zero") << u"1.4"_s << u"1.4.0"_s << false;
    QTest::newRow("longer is newer") << u"1.4.1"_s << u"1.4"_s << true;
    QTest::newRow("numeric not textual") << u"1.10"_s << u"1.9"_s << true;
    QTest::newRow("equal") << u"1.4.2"_s << u"1.4.2"_s << false;
    QTest::newRow("empty latest") << QString() << u"1.0"_s << false;
    QTest::newRow("unreadable current") << u"2.0"_s << u"1.0-dev"_s << false;
}

void TestLegacyRepositories::isNewerVersion()
{
    QFETCH(QString, latest);
    QFETCH(QString, current);
    QFETCH(bool, expected);

    QCOMPARE(tandrel::isNewerVersion(latest, current), expected);
    // AppUpdateInfo takes the current version first and the latest second, the reverse of
    // isNewerVersion, and both must agree on every row.
    QCOMPARE((AppUpdateInfo{current, latest}.hasUpdate()), expected);
}

// A leading "!" marks the expected error text. The body is trimmed but not JSON-decoded, so its
// quotes stay. Blank-only text is an error, and 204 counts as a failure.
void TestLegacyRepositories::versionFile_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("expected"); // the version, or the error text after "!"

    QTest::newRow("version") << ScriptedReply::text(200, " 1.4.2\n") << u"1.4.2"_s;
    QTest::newRow("json looking text stays text") << ScriptedReply::json(200, "\"1.5\"") << u"\"1.5\""_s;
    QTest::newRow("empty") << ScriptedReply::text(200, " \n") << u"!Empty version response"_s;
    QTest::newRow("204") << ScriptedReply::empty(204) << u"!Version check failed: 204"_s;
    QTest::newRow("404") << ScriptedReply::text(404, "no") << u"!HTTP status 404"_s;
}

void TestLegacyRepositories::versionFile()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, expected);

    testing::ScriptedServer server;
    server.enqueue(reply);
    // The version file address is built by appending the path to the scripted server's base URL.
    const QUrl address(server.url().toString() + u"/app/version.txt"_s);
    // A plain HttpClient with default options, with no token, as the check below confirms.
    AppVersionRepository repository(std::make_shared<HttpClient>(HttpClientOptions{}), address);

    const auto outcome = await(repository.fetchLatestVersion());
    QCOMPARE(server.lastRequest().path, u"/app/version.txt"_s);
    QVERIFY(!server.lastRequest().hasHeader("Authorization"));
    if (!expected.startsWith(u'!')) {
        QCOMPARE(*outcome.value, expected);
        return;
    }
    QVERIFY(outcome.error);
    try {
        // Rethrowing is the way to reach the stored exception and compare its what() with the text
        // after the "!".
        outcome.rethrow();
    } catch (const std::exception& error) {
        QCOMPARE(QString::fromUtf8(error.what()), expected.mid(1));
    }
}

// A container whose preferences and config point at the scripted server must resolve every
// repository provider. The announcement holder is rebuilt when the signed-in user changes, while
// the api client instance stays the same throughout.
void TestLegacyRepositories::holdersShareOneClient()
{
    TempStore store;
    testing::ScriptedServer server;
    state::Container container({sharedPreferencesProvider.overrideWithValue(store.preferences),
        appConfigProvider.overrideWithValue(AppConfig{server.url().toString(), server.url().toString(), {}})});

    const auto client = container.read(apiClientProvider);
    QVERIFY(container.read(todoRepositoryProvider));
    QVERIFY(container.read(v2RepositoryProvider));
    QVERIFY(container.read(rewardRepositoryProvider));
    QVERIFY(container.read(tipRepositoryProvider));
    QVERIFY(container.read(authRepositoryProvider));
    QVERIFY(container.read(appVersionRepositoryProvider));
    QVERIFY(container.read(todoCacheRepositoryProvider));

    // The announcement holder follows the signed-in user.
    server.enqueue(ScriptedReply::json(200, R"({"announcement": {"id": 1}})"));
    const auto first = container.read(announcementRepositoryProvider);
    // Before anyone signs in, the marker is written under the key ending in 0.
    QVERIFY(await(first->markRead(Announcement({.id = 1}))).value.value());
    QVERIFY(store.preferences->contains(u"announcement_read_id_0"_s));
    // Setting a user with id 9 replaces the announcement holder. The new holder reads the key
    // ending in 9, so announcement 1 is unread again.
    container.notifier(currentUserProvider)
        ->setState(User({.id = 9, .name = u"n"_s, .createTime = {}, .lastFocusTime = {}}));
    const auto second = container.read(announcementRepositoryProvider);
    QVERIFY(second != first);
    QCOMPARE(await(second->fetchUnread()).value->value().id(), 1);
    // Changing the user did not replace the shared client.
    QCOMPARE(container.read(apiClientProvider), client);
}

// Runs without a GUI application. The moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_GUILESS_MAIN(TestLegacyRepositories)
#include "tst_legacy_repositories.moc"
