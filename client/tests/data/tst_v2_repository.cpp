#include "data/models/json_fields.h"
#include "data/repositories/v2_repository.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/repository_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tandrel;
using tandrel::testing::await;
using tandrel::testing::LogCapture;
using tandrel::testing::RepositoryFixture;
using tandrel::testing::ScriptedReply;

namespace {

// Text that is not a JSON object gives an empty QJsonObject rather than an error.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// startedAt is empty and completedAt is null. The subtasks list holds a full step with its own
// nested steps, a step with blank content and a bare number. readsTheV2Task shows that only the
// first step survives, and without its nested steps.
const QByteArray kTaskJson = R"({"id": 5, "name": "写报告", "content": "c", "color": "#B8B2A7", "level": 2,
    "status": 0, "sortIndex": 3, "createdAt": "2024-05-01T08:00:00Z", "startedAt": "", "completedAt": null,
    "isDaily": true, "subtasks": [{"id": 51, "content": "提纲", "isComplete": true,
    "subtasks": [{"content": "nested"}]}, {"content": "  "}, 7]})";

// breakdown holds a whole entry, one with a fractional delta and no reason, and a non-object
// entry; completionAnswer shows how each is read.
const QByteArray kCompleteJson = R"({"task": {"id": 5, "completedAt": "2024-05-01T09:00:00Z"}, "pointsDelta": 12,
    "points": 340, "breakdown": [{"delta": 10, "reason": "task"}, {"delta": 2.9}, "x"]})";

// What an operation ended with, as one line: "ok", "null", "true", "false", the text of a
// V2ApiException, or the kind of a transport error.
QCoro::Task<QString> outcomeOf(V2Repository& repository, QString operation)
{
    // Built outside the awaits: GCC 12 rejects braced lists inside a co_await expression.
    const Todo task({.name = u"t"_s, .id = 5});
    // Only V2ApiException and HttpError are turned into text; any other exception, such as
    // JsonFormatError, leaves the coroutine instead.
    const QList<Todo> tasks{task};
    const QList<Subtask> noSteps;
    try {
        if (operation == "createTasks"_L1)
            co_return (co_await repository.createTasks(tasks)) ? u"ok"_s : u"null"_s;
        if (operation == "getTask"_L1)
            co_return (co_await repository.getTask(5)) ? u"ok"_s : u"null"_s;
        if (operation == "updateTask"_L1)
            co_return (co_await repository.updateTask(task)) ? u"ok"_s : u"null"_s;
        if (operation == "saveSubtasks"_L1)
            co_return (co_await repository.saveSubtasks(5, noSteps)) ? u"ok"_s : u"null"_s;
        if (operation == "completeTask"_L1) {
            co_await repository.completeTask(5);
            co_return u"ok"_s;
        }
        if (operation == "completeSubtask"_L1) {
            co_await repository.completeSubtask(5, 51);
            co_return u"ok"_s;
        }
        if (operation == "getDrawCost"_L1)
            co_return (co_await repository.getDrawCost()) ? u"ok"_s : u"null"_s;
        if (operation == "setDrawCost"_L1)
            co_return (co_await repository.setDrawCost(30)) ? u"true"_s : u"false"_s;
        if (operation == "draw"_L1) {
            co_await repository.draw();
            co_return u"ok"_s;
        }
    } catch (const V2ApiException& error) {
        // The what() text, which errorEnvelope shows has the form "V2ApiException(code: message)".
        co_return QString::fromUtf8(error.what());
    } catch (const HttpError&) {
        co_return u"HttpError"_s;
    }
    // Reached only for a name not handled above, so a misspelt row fails its comparison instead of
    // passing.
    co_return u"unknown operation"_s;
}

// A body that every operation accepts as its success answer.
QByteArray goodBody(const QString& operation)
{
    // Both complete operations share kCompleteJson because they parse the same result shape.
    if (operation == "createTasks"_L1)
        return R"({"items": [{"id": 5}]})";
    if (operation.startsWith("complete"_L1))
        return kCompleteJson;
    if (operation == "getDrawCost"_L1)
        return R"({"drawCost": 20})";
    if (operation == "draw"_L1)
        return R"({"item": {"id": 1}, "points": 5})";
    return R"({"id": 5})";
}

} // namespace

// Each *_data slot feeds rows to the slot of the same name that follows it.
class TestV2Repository : public QObject {
    Q_OBJECT

private slots:
    void colorToV2_data();
    void colorToV2();
    void colorFromV2_data();
    void colorFromV2();
    void readsTheV2Task();
    void v2TaskWrongTypes_data();
    void v2TaskWrongTypes();
    void patchBody_data();
    void patchBody();
    void statusRules_data();
    void statusRules();
    void transportFailures_data();
    void transportFailures();
    void requests();
    void createTasksAnswer();
    void updateWithoutIdSendsNothing();
    void errorEnvelope_data();
    void errorEnvelope();
    void completionAnswer();
    void completedWholeTask_data();
    void completedWholeTask();
    void drawAnswer();
    void drawCostAnswer_data();
    void drawCostAnswer();
};

void TestV2Repository::colorToV2_data()
{
    QTest::addColumn<std::optional<QString>>("color");
    QTest::addColumn<QString>("expected");

    // 0xFFB8B2A7 is 4290294439 in decimal, which becomes eight upper-case hex digits behind "#".
    QTest::newRow("decimal argb") << std::optional<QString>(QString::number(0xFFB8B2A7u)) << u"#FFB8B2A7"_s;
    // 255 is padded to eight digits, so it comes out with a zero alpha as #000000FF.
    QTest::newRow("padded") << std::optional<QString>(u"255"_s) << u"#000000FF"_s;
    QTest::newRow("trimmed") << std::optional<QString>(u" 4290294439 "_s) << u"#FFB8B2A7"_s;
    // -1 keeps its low 32 bits, all ones. 4294967296 is 2^32, whose low 32 bits are all zero, so
    // it becomes #00000000.
    QTest::newRow("negative keeps the low bits") << std::optional<QString>(u"-1"_s) << u"#FFFFFFFF"_s;
    QTest::newRow("beyond 32 bits") << std::optional<QString>(u"4294967296"_s) << u"#00000000"_s;
    // Text that already starts with "#" is passed through as it is, even with only three digits.
    QTest::newRow("already hex") << std::optional<QString>(u"#abc"_s) << u"#abc"_s;
    // Text that is not a number, blank text or a null input gives an empty string, not a null.
    QTest::newRow("not a number") << std::optional<QString>(u"blue"_s) << QString();
    QTest::newRow("blank") << std::optional<QString>(u"  "_s) << QString();
    QTest::newRow("null") << std::optional<QString>() << QString();
}

void TestV2Repository::colorToV2()
{
    QFETCH(std::optional<QString>, color);
    QFETCH(QString, expected);

    QCOMPARE(tandrel::colorToV2(color), expected);
}

void TestV2Repository::colorFromV2_data()
{
    QTest::addColumn<std::optional<QString>>("color");
    QTest::addColumn<std::optional<QString>>("expected");

    // Six hex digits are taken as fully opaque: #B8B2A7 gains an FF alpha and gives the same
    // decimal value as #FFB8B2A7.
    const std::optional<QString> argb = QString::number(0xFFB8B2A7u);
    QTest::newRow("six digits are opaque") << std::optional<QString>(u"#B8B2A7"_s) << argb;
    QTest::newRow("eight digits") << std::optional<QString>(u"#FFB8B2A7"_s) << argb;
    QTest::newRow("lower case") << std::optional<QString>(u"#ffb8b2a7"_s) << argb;
    // A zero alpha is kept, giving 0x00B8B2A7, which is 12104359.
    QTest::newRow("transparent stays") << std::optional<QString>(u"#00B8B2A7"_s)
                                       << std::optional<QString>(QString::number(0x00B8B2A7u));
    // Bad hex digits or a lone "#" give no value, while decimal text passes through unchanged.
    QTest::newRow("not hexadecimal") << std::optional<QString>(u"#GGHHII"_s) << std::optional<QString>();
    QTest::newRow("only the mark") << std::optional<QString>(u"#"_s) << std::optional<QString>();
    QTest::newRow("decimal kept") << argb << argb;
    QTest::newRow("null") << std::optional<QString>() << std::optional<QString>();
}

void TestV2Repository::colorFromV2()
{
    QFETCH(std::optional<QString>, color);
    QFETCH(std::optional<QString>, expected);

    QCOMPARE(tandrel::colorFromV2(color), expected);
}

void TestV2Repository::readsTheV2Task()
{
    const Todo task = todoFromV2(object(kTaskJson));

    // Here the hex colour is stored as decimal ARGB text, and the blank step and the number in
    // subtasks are gone. Because QDateTime equality compares instants, this 16:00 local value
    // equals the parsed 08:00Z only where local time is UTC+8.
    QCOMPARE(task, Todo({
                       .name = u"写报告"_s,
                       .id = 5,
                       .content = u"c"_s,
                       .level = 2,
                       .subtasks = QList<Subtask>{Subtask({.id = 51, .content = u"提纲"_s, .isComplete = true})},
                       .createTime = QDateTime(QDate(2024, 5, 1), QTime(16, 0)),
                       .status = 0,
                       .index = 3,
                       .color = QString::number(0xFFB8B2A7u),
                       .isDaily = true,
                   }));
    // The parsed time is converted to local time rather than kept in UTC.
    QCOMPARE(task.createTime()->timeSpec(), Qt::LocalTime);
    // A step's own nested steps are not read.
    QVERIFY(!task.subtasks()->first().subtasks());

    // Fields with a tolerated wrong shape are dropped quietly. An object for subtasks gives no
    // steps, an unreadable date gives no time, and a number for isDaily gives false.
    const Todo bare = todoFromV2(object(R"({"subtasks": {}, "createdAt": "soon", "isDaily": 1})"));
    QVERIFY(!bare.subtasks());
    QVERIFY(!bare.createTime());
    QVERIFY(!bare.isDaily());
    QVERIFY(!bare.owner() && !bare.templateId());
}

void TestV2Repository::v2TaskWrongTypes_data()
{
    QTest::addColumn<QByteArray>("json");

    // Unlike the tolerated fields above, a wrong type for any of these fields throws
    // JsonFormatError.
    QTest::newRow("id as text") << QByteArray(R"({"id": "5"})");
    QTest::newRow("sortIndex as text") << QByteArray(R"({"sortIndex": "1"})");
    QTest::newRow("name as number") << QByteArray(R"({"name": 5})");
    QTest::newRow("step id as text") << QByteArray(R"({"subtasks": [{"id": "1", "content": "a"}]})");
    QTest::newRow("step done as number") << QByteArray(R"({"subtasks": [{"content": "a", "isComplete": 1}]})");
}

void TestV2Repository::v2TaskWrongTypes()
{
    QFETCH(QByteArray, json);

    QVERIFY_THROWS_EXCEPTION(JsonFormatError, todoFromV2(object(json)));
}

void TestV2Repository::patchBody_data()
{
    QTest::addColumn<Todo>("todo");
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QByteArray>("expected");

    // A completed step with padded content, a step of only a space, and a plain step.
    const QList<Subtask> steps{Subtask({.id = 1, .content = u" 一 "_s, .isComplete = true}), Subtask({.content = u" "_s}),
        Subtask({.content = u"二"_s})};
    // The name is trimmed but the content is sent as it is. The colour goes out as hex and isDaily
    // as "daily". The blank step is dropped, each kept step is trimmed and always carries
    // isComplete, and the id is not part of the body.
    QTest::newRow("every field") << Todo({.name = u" 名 "_s, .id = 5, .content = u" 内容 "_s, .level = 3,
                                        .subtasks = steps, .status = 1, .color = u"4290294439"_s, .isDaily = true})
                                 << false
                                 << QByteArray(R"({"name":"名","content":" 内容 ","status":1,"level":3,)"
                                               R"("color":"#FFB8B2A7","daily":true,"subtasks":[)"
                                               R"({"id":1,"content":"一","isComplete":true},)"
                                               R"({"content":"二","isComplete":false}]})");
    // A blank name is left out. Reopening adds "completed":false, and "daily" and "subtasks" are
    // always present, even when empty.
    QTest::newRow("blank name, reopen") << Todo({.name = u"  "_s, .id = 5}) << true
                                        << QByteArray(R"({"completed":false,"daily":false,"subtasks":[]})");
    // Empty content is still sent, unlike an absent name.
    QTest::newRow("no name, empty content") << Todo({.id = 5, .content = u""_s}) << false
                                            << QByteArray(R"({"content":"","daily":false,"subtasks":[]})");
    // A colour that colorToV2 cannot read is sent as an empty string.
    QTest::newRow("colour that is no number") << Todo({.id = 5, .color = u"blue"_s}) << false
                                              << QByteArray(R"({"color":"","daily":false,"subtasks":[]})");
    // A step with no content but with children is kept, sent with empty content and without its
    // children. The step of only a space in the first row was dropped instead.
    QTest::newRow("blank step with children is sent flat")
        << Todo({.id = 5, .subtasks = QList<Subtask>{Subtask({.subtasks = QList<Subtask>{Subtask({.content = u"x"_s})}})}})
        << false << QByteArray(R"({"daily":false,"subtasks":[{"content":"","isComplete":false}]})");
}

void TestV2Repository::patchBody()
{
    QFETCH(Todo, todo);
    QFETCH(bool, reopen);
    QFETCH(QByteArray, expected);

    QCOMPARE(v2PatchBody(todo, reopen).serialize(), expected);
}

void TestV2Repository::statusRules_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");

    // The text for a refused status with no error envelope: code HTTP_<status> and a generic
    // message with the status in brackets.
    const QString refused = u"V2ApiException(HTTP_%1: 请求失败（%1）)"_s;
    // createTasks succeeds only on 201 and every other operation only on 200. Otherwise getTask,
    // createTasks and getDrawCost give null and setDrawCost gives false, while the rest throw.
    QTest::newRow("createTasks 201") << u"createTasks"_s << 201 << u"ok"_s;
    QTest::newRow("createTasks 200") << u"createTasks"_s << 200 << u"null"_s;
    QTest::newRow("createTasks 400") << u"createTasks"_s << 400 << u"null"_s;
    QTest::newRow("getTask 200") << u"getTask"_s << 200 << u"ok"_s;
    QTest::newRow("getTask 201") << u"getTask"_s << 201 << u"null"_s;
    QTest::newRow("getTask 404") << u"getTask"_s << 404 << u"null"_s;
    QTest::newRow("updateTask 200") << u"updateTask"_s << 200 << u"ok"_s;
    QTest::newRow("updateTask 201") << u"updateTask"_s << 201 << refused.arg(201);
    QTest::newRow("updateTask 500") << u"updateTask"_s << 500 << refused.arg(500);
    QTest::newRow("saveSubtasks 200") << u"saveSubtasks"_s << 200 << u"ok"_s;
    QTest::newRow("saveSubtasks 404") << u"saveSubtasks"_s << 404 << refused.arg(404);
    QTest::newRow("completeTask 200") << u"completeTask"_s << 200 << u"ok"_s;
    QTest::newRow("completeTask 201") << u"completeTask"_s << 201 << refused.arg(201);
    QTest::newRow("completeSubtask 200") << u"completeSubtask"_s << 200 << u"ok"_s;
    QTest::newRow("completeSubtask 409") << u"completeSubtask"_s << 409 << refused.arg(409);
    QTest::newRow("getDrawCost 200") << u"getDrawCost"_s << 200 << u"ok"_s;
    QTest::newRow("getDrawCost 401") << u"getDrawCost"_s << 401 << u"null"_s;
    QTest::newRow("setDrawCost 200") << u"setDrawCost"_s << 200 << u"true"_s;
    QTest::newRow("setDrawCost 204") << u"setDrawCost"_s << 204 << u"false"_s;
    QTest::newRow("draw 200") << u"draw"_s << 200 << u"ok"_s;
    QTest::newRow("draw 500") << u"draw"_s << 500 << refused.arg(500);
}

void TestV2Repository::statusRules()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QString, expected);

    RepositoryFixture fixture;
    // A status other than the expected one gets a body that would otherwise be accepted: only the status
    // decides.
    fixture.server.enqueue(ScriptedReply::json(status, status == 500 ? QByteArray("oops") : goodBody(operation)));
    V2Repository repository(fixture.online());
    LogCapture log;

    // Each operation sends one request and logs nothing, whatever the status.
    QCOMPARE(*await(outcomeOf(repository, operation)).value, expected);
    QCOMPARE(fixture.server.requests().size(), 1);
    QCOMPARE(log.lines(), QStringList());
}

void TestV2Repository::transportFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("diagnostic"); // empty: none

    // On a transport failure, operations that return an optional or bool log "v2 <name>: " plus
    // the error and give null or false. completeTask, completeSubtask and draw rethrow the
    // HttpError and log nothing. updateTask gives null here although it throws on a wrong status.
    QTest::newRow("createTasks") << u"createTasks"_s << u"null"_s << u"v2 createTasks: "_s;
    QTest::newRow("getTask") << u"getTask"_s << u"null"_s << u"v2 getTask: "_s;
    QTest::newRow("updateTask") << u"updateTask"_s << u"null"_s << u"v2 updateTask: "_s;
    QTest::newRow("saveSubtasks") << u"saveSubtasks"_s << u"null"_s << u"v2 saveSubtasks: "_s;
    QTest::newRow("completeTask") << u"completeTask"_s << u"HttpError"_s << QString();
    QTest::newRow("completeSubtask") << u"completeSubtask"_s << u"HttpError"_s << QString();
    QTest::newRow("getDrawCost") << u"getDrawCost"_s << u"null"_s << u"v2 getDrawCost: "_s;
    QTest::newRow("setDrawCost") << u"setDrawCost"_s << u"false"_s << u"v2 setDrawCost: "_s;
    QTest::newRow("draw") << u"draw"_s << u"HttpError"_s << QString();
}

void TestV2Repository::transportFailures()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    QFETCH(QString, diagnostic);

    RepositoryFixture fixture;
    LogCapture log;
    {
        // Each operation runs twice, once offline and once against a silent server, so an
        // operation that logs writes two lines.
        V2Repository offline(fixture.offline());
        QCOMPARE(*await(outcomeOf(offline, operation)).value, expected);
    }
    {
        // A service that takes the request and never answers: the receive time-out.
        for (int attempt = 0; attempt < 2; ++attempt)
            fixture.server.enqueue(ScriptedReply::silent());
        V2Repository silent(fixture.online());
        QCOMPARE(*await(outcomeOf(silent, operation)).value, expected);
    }

    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), diagnostic.isEmpty() ? 0 : 2);
    for (const QString& line : lines) {
        QVERIFY2(line.startsWith(diagnostic), qPrintable(line));
        // Each line must carry text after the prefix, which is the transport error's description.
        QVERIFY2(line.size() > diagnostic.size(), "the error is missing");
    }
}

void TestV2Repository::requests()
{
    RepositoryFixture fixture;
    // The token is set before online() builds the client, and every request below must send it as
    // a Bearer header.
    fixture.token = u"tok"_s;
    V2Repository repository(fixture.online());
    // Queues a 200 reply, an empty object by default; replies are consumed in the order the calls
    // are made.
    const auto next = [&](const QByteArray& body = "{}") { fixture.server.enqueue(ScriptedReply::json(200, body)); };

    fixture.server.enqueue(ScriptedReply::json(201, R"({"items": []})"));
    // The create body always has name and content, empty if absent, and has level and status only
    // when set. An empty colour is left out. Steps carry only trimmed content, losing id and
    // isComplete, and empty steps are dropped.
    await(repository.createTasks({Todo({.name = u" 买菜 "_s, .level = 1, .subtasks = QList<Subtask>{
                                            Subtask({.id = 3, .content = u" 洗 "_s, .isComplete = true}),
                                            Subtask({.content = u""_s})}}),
        Todo({.content = u"x"_s, .status = 1, .color = u""_s})}));
    next();
    await(repository.getTask(8));
    next();
    await(repository.updateTask(Todo({.id = 8}), true));
    next();
    // saveSubtasks sends only the subtasks key, keeps a step's id and trims "b " to "b".
    await(repository.saveSubtasks(8, {Subtask({.id = 2, .content = u"a"_s}), Subtask({.content = u"b "_s})}));
    next(kCompleteJson);
    await(repository.completeTask(8));
    next(kCompleteJson);
    await(repository.completeSubtask(8, 81));
    next();
    await(repository.getDrawCost());
    next();
    await(repository.setDrawCost(25));
    next(R"({"item": {"id": 1}, "points": 5})");
    await(repository.draw());

    struct Expected {
        QByteArray method;
        QString path;
        QByteArray body;
    };
    // Reads and the completion and draw POSTs have empty bodies; the draw cost is read from /me
    // and written with PATCH /me.
    const QList<Expected> expected{
        {"POST", u"/api/v2/tasks"_s,
            R"({"items":[{"name":"买菜","content":"","level":1,"subtasks":[{"content":"洗"}]},)"
            R"({"name":"","content":"x","status":1,"subtasks":[]}]})"},
        {"GET", u"/api/v2/tasks/8"_s, ""},
        {"PATCH", u"/api/v2/tasks/8"_s, R"({"completed":false,"daily":false,"subtasks":[]})"},
        {"PATCH", u"/api/v2/tasks/8"_s,
            R"({"subtasks":[{"id":2,"content":"a","isComplete":false},{"content":"b","isComplete":false}]})"},
        {"POST", u"/api/v2/tasks/8/complete"_s, ""},
        {"POST", u"/api/v2/tasks/8/subtasks/81/complete"_s, ""},
        {"GET", u"/api/v2/me"_s, ""},
        {"PATCH", u"/api/v2/me"_s, R"({"drawCost":25})"},
        {"POST", u"/api/v2/rewards/draw"_s, ""},
    };
    const auto& requests = fixture.server.requests();
    QCOMPARE(requests.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(requests[i].method, expected[i].method);
        QCOMPARE(requests[i].path, expected[i].path);
        QCOMPARE(requests[i].body, expected[i].body);
        QCOMPARE(requests[i].header("Authorization"), "Bearer tok");
    }
}

void TestV2Repository::createTasksAnswer()
{
    RepositoryFixture fixture;
    V2Repository repository(fixture.online());

    fixture.server.enqueue(ScriptedReply::json(201, R"({"items": [{"id": 1, "name": "a"}, {"id": 2}],
        "pointsDelta": 3, "points": 40})"));
    const auto created = await(repository.createTasks({Todo({.name = u"a"_s}), Todo()}));
    // Items are read in the order given, together with pointsDelta and points.
    QCOMPARE(created.value->value().items, (QList<Todo>{Todo({.name = u"a"_s, .id = 1}), Todo({.id = 2})}));
    QCOMPARE(created.value->value().pointsDelta, 3);
    QCOMPARE(created.value->value().points, 40);

    fixture.server.enqueue(ScriptedReply::json(201, R"({"items": []})"));
    const auto bare = await(repository.createTasks({}));
    // Missing pointsDelta and points default to 0 here.
    QCOMPARE(bare.value->value().pointsDelta, 0);
    QCOMPARE(bare.value->value().points, 0);

    // A body of the wrong shape is not the repository's to hide.
    fixture.server.enqueue(ScriptedReply::json(201, R"({"items": [3]})"));
    // An item that is not an object makes createTasks fail with JsonFormatError.
    QVERIFY(testing::errorAs<JsonFormatError>(await(repository.createTasks({Todo()}))));
    fixture.server.enqueue(ScriptedReply::json(201, "[]"));
    // A top-level array instead of an object gives an empty optional, with no error.
    QVERIFY(!await(repository.createTasks({Todo()})).value->has_value());
}

void TestV2Repository::updateWithoutIdSendsNothing()
{
    RepositoryFixture fixture;
    V2Repository repository(fixture.online());

    // A task without an id gives an empty optional and no error, and no request is sent.
    const auto outcome = await(repository.updateTask(Todo({.name = u"new"_s}), true));
    QVERIFY(!outcome.error);
    QVERIFY(!outcome.value->has_value());
    QVERIFY(fixture.server.requests().isEmpty());
}

void TestV2Repository::errorEnvelope_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    const QByteArray json = "application/json";
    // A full envelope fills both fields. Without a message the generic text has no status; a
    // missing or non-text code becomes "ERROR". A non-object error, an empty body or HTML falls
    // back to HTTP_<status>.
    QTest::newRow("full envelope") << 409 << json << QByteArray(R"({"error":{"code":"POOL_EMPTY","message":"奖池是空的"}})")
                                   << u"POOL_EMPTY"_s << u"奖池是空的"_s;
    QTest::newRow("code without message") << 409 << json
                                          << QByteArray(R"({"error":{"code":"TASK_ALREADY_COMPLETED"}})")
                                          << u"TASK_ALREADY_COMPLETED"_s << u"请求失败"_s;
    QTest::newRow("message without code") << 400 << json << QByteArray(R"({"error":{"message":"名字太长"}})")
                                          << u"ERROR"_s << u"名字太长"_s;
    QTest::newRow("code not text") << 400 << json << QByteArray(R"({"error":{"code":7,"message":"m"}})")
                                   << u"ERROR"_s << u"m"_s;
    QTest::newRow("error not an object") << 400 << json << QByteArray(R"({"error":"bad"})") << u"HTTP_400"_s
                                         << u"请求失败（400）"_s;
    QTest::newRow("empty 502") << 502 << QByteArray() << QByteArray() << u"HTTP_502"_s << u"请求失败（502）"_s;
    QTest::newRow("html 500") << 500 << QByteArray("text/html") << QByteArray("<h1>oops</h1>") << u"HTTP_500"_s
                              << u"请求失败（500）"_s;
}

void TestV2Repository::errorEnvelope()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);

    RepositoryFixture fixture;
    V2Repository repository(fixture.online());
    // The reply is built field by field so the content type can be empty or HTML.
    fixture.server.enqueue(ScriptedReply{.status = status, .contentType = contentType, .pieces = {body}});

    // completeTask is used because it throws on any status but 200.
    const auto error = testing::errorAs<V2ApiException>(await(repository.completeTask(1)));
    QVERIFY(error);
    QCOMPARE(error->code(), code);
    QCOMPARE(error->message(), message);
    QCOMPARE(error->statusCode(), status);
    QCOMPARE(QString::fromUtf8(error->what()), u"V2ApiException(%1: %2)"_s.arg(code, message));
    // The flags match exact codes; no row here uses INSUFFICIENT_POINTS.
    QCOMPARE(error->alreadyCompleted(), code == "TASK_ALREADY_COMPLETED"_L1);
    QCOMPARE(error->poolEmpty(), code == "POOL_EMPTY"_L1);
    QVERIFY(!error->insufficientPoints());
}

void TestV2Repository::completionAnswer()
{
    RepositoryFixture fixture;
    V2Repository repository(fixture.online());
    fixture.server.enqueue(ScriptedReply::json(200, kCompleteJson));

    const V2CompleteResult result = *await(repository.completeSubtask(5, 51)).value;
    QCOMPARE(result.task.id(), 5);
    // 09:00Z equals 17:00 local only where local time is UTC+8, as in readsTheV2Task.
    QCOMPARE(result.task.completeTime(), QDateTime(QDate(2024, 5, 1), QTime(17, 0)));
    QCOMPARE(result.pointsDelta, 12);
    QCOMPARE(result.points, 340);
    // The delta 2.9 is cut to 2 with an empty reason, and the non-object entry "x" is dropped.
    QCOMPARE(result.breakdown, (QList<PointsReason>{{10, u"task"_s}, {2, QString()}}));

    // Unlike createTasks, a missing points field is an error here, and so is a task that is not an
    // object.
    fixture.server.enqueue(ScriptedReply::json(200, R"({"task": {"id": 5}, "pointsDelta": 1})"));
    QVERIFY(testing::errorAs<JsonFormatError>(await(repository.completeTask(5))));
    fixture.server.enqueue(ScriptedReply::json(200, R"({"task": 5, "pointsDelta": 1, "points": 2})"));
    QVERIFY(testing::errorAs<JsonFormatError>(await(repository.completeTask(5))));
}

void TestV2Repository::completedWholeTask_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("expected");

    // The result counts as completing the whole task if any breakdown entry has reason "task" or
    // the task has completedAt. Step-only entries, or a breakdown that is not a list, give false.
    QTest::newRow("reason task, open task") << QByteArray(R"({"task": {"id": 1}, "pointsDelta": 1, "points": 1,
        "breakdown": [{"delta": 1, "reason": "subtask"}, {"delta": 5, "reason": "task"}]})") << true;
    QTest::newRow("completed task, no breakdown")
        << QByteArray(R"({"task": {"completedAt": "2024-05-01T00:00:00Z"}, "pointsDelta": 0, "points": 1})") << true;
    QTest::newRow("step only") << QByteArray(R"({"task": {"id": 1}, "pointsDelta": 1, "points": 1,
        "breakdown": [{"delta": 1, "reason": "subtask"}]})") << false;
    QTest::newRow("breakdown not a list") << QByteArray(R"({"task": {}, "pointsDelta": 1, "points": 1,
        "breakdown": {"reason": "task"}})") << false;
}

void TestV2Repository::completedWholeTask()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, expected);

    // _parseComplete is called directly on a built response, with no server involved.
    const HttpResponse response{.statusCode = 200, .contentType = "application/json", .body = json};
    QCOMPARE(V2Repository::_parseComplete(response).completedWholeTask(), expected);
}

void TestV2Repository::drawAnswer()
{
    RepositoryFixture fixture;
    V2Repository repository(fixture.online());

    // The id 9.7 is cut to 9, and owner stays 0 because the draw answer carries none.
    fixture.server.enqueue(ScriptedReply::json(200, R"({"item": {"id": 9.7, "name": "奶茶", "level": 2},
        "points": 15, "drawCost": 10, "probability": 0.25})"));
    const V2DrawResult full = *await(repository.draw()).value;
    QCOMPARE(full.item, RewardItem({.name = u"奶茶"_s, .id = 9, .level = 2, .owner = 0}));
    QCOMPARE(full.points, 15);
    QCOMPARE(full.probability, 0.25);

    // Missing name, level and probability default to empty and 0.
    fixture.server.enqueue(ScriptedReply::json(200, R"({"item": {"id": 1}, "points": 0})"));
    const V2DrawResult bare = *await(repository.draw()).value;
    QCOMPARE(bare.item, RewardItem({.name = QString(), .id = 1, .level = 0, .owner = 0}));
    QCOMPARE(bare.probability, 0.0);

    // A 409 carrying INSUFFICIENT_POINTS sets insufficientPoints and keeps the server's message.
    fixture.server.enqueue(ScriptedReply::json(409, R"({"error": {"code": "INSUFFICIENT_POINTS", "message": "积分不够"}})"));
    const auto poor = testing::errorAs<V2ApiException>(await(repository.draw()));
    QVERIFY(poor && poor->insufficientPoints());
    QCOMPARE(poor->message(), u"积分不够"_s);

    // An item without an id makes draw fail with JsonFormatError.
    fixture.server.enqueue(ScriptedReply::json(200, R"({"item": {"name": "x"}, "points": 1})"));
    QVERIFY(testing::errorAs<JsonFormatError>(await(repository.draw())));
}

void TestV2Repository::drawCostAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<qint64>>("expected");

    // A fraction is cut, so 12.7 gives 12. An absent key, text or a non-object body gives no value
    // and no error.
    QTest::newRow("number") << QByteArray(R"({"drawCost": 30})") << std::optional<qint64>(30);
    QTest::newRow("fraction") << QByteArray(R"({"drawCost": 12.7})") << std::optional<qint64>(12);
    QTest::newRow("absent") << QByteArray(R"({"name": "a"})") << std::optional<qint64>();
    QTest::newRow("text") << QByteArray(R"({"drawCost": "30"})") << std::optional<qint64>();
    QTest::newRow("not an object") << QByteArray("[30]") << std::optional<qint64>();
}

void TestV2Repository::drawCostAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(std::optional<qint64>, expected);

    RepositoryFixture fixture;
    V2Repository repository(fixture.online());
    fixture.server.enqueue(ScriptedReply::json(200, body));

    const auto outcome = await(repository.getDrawCost());
    QVERIFY(!outcome.error);
    QCOMPARE(*outcome.value, expected);
}

QTEST_GUILESS_MAIN(TestV2Repository)
#include "tst_v2_repository.moc"
