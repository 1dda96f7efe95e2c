/*
 * Exercises AiService against a ScriptedServer that replays queued HTTP replies, covering the
 * streamed decompose and coach calls, the one-shot emoji call, and the messages the user sees on
 * failure. Rig builds a container whose API client points at the scripted server, records each app
 * message as "title: message", and collects each streamed piece. A test enqueues its replies
 * before making the calls that use them, then compares parsed steps, delivered pieces, recorded
 * requests and shown messages. The data-driven rows hold the stream-parsing cases; the other tests
 * cover request bodies, callback failure, timeouts, refused connections and the emoji endpoint.
 */
#include "core/api_client.h"
#include "core/app_messages.h"
#include "core/services/ai_service.h"
#include "core/state/container.h"

#include "support/log_capture.h"
#include "support/scripted_server.h"

#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Packets = QList<QByteArray>;

namespace {

// Expected message for any failure that is not an AiException, such as a dropped connection, bad
// stream data, a timeout or a throwing callback.
const QString networkFailure = u"网络或服务器异常，请稍后重试"_s;

// Chunked text/event-stream reply whose packets go out one at a time, with the delay between them;
// the status parameter lets a row show that a stream with a non-200 code is rejected.
ScriptedReply events(Packets packets, std::chrono::milliseconds delay = 20ms, int status = 200)
{
    ScriptedReply reply;
    reply.status = status;
    reply.contentType = "text/event-stream";
    reply.pieces = std::move(packets);
    reply.pieceDelay = delay;
    reply.chunked = true;
    return reply;
}

// Fixed id 42, and level 3 unless given, so a task built here always carries a level; content is
// sent only when passed.
Todo task(const QString& name, std::optional<QString> content = std::nullopt, std::optional<qint64> level = 3)
{
    return Todo({.name = name, .id = 42, .content = std::move(content), .level = level});
}

// The AI service of a container whose task-service client talks to the scripted server, and every
// app-wide message it published.
struct Rig {
    // Members are initialised in declaration order, so server exists before server.url() is read,
    // and client exists before container and the custom service take it.
    explicit Rig(std::chrono::milliseconds streamTimeout = AiService::streamReceiveTimeout)
        : client(std::make_shared<HttpClient>(
              taskServiceOptions(server.url(), [] { return std::optional<QString>(u"secret-token"_s); })))
        , container({apiClientProvider.overrideWithValue(client)})
        , messages(container.listen(appMessageProvider,
                                    [this](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) {
                                        // Only a non-empty next message is recorded, so a message
                                        // being cleared adds nothing to shown.
                                        if (next)
                                            shown.append(next->title() + u": "_s + next->message());
                                    }))
    {
        if (streamTimeout != AiService::streamReceiveTimeout) {
            // Same error hook, shorter patience: a test cannot wait a minute.
            service = std::make_shared<AiService>(client, [this](const std::exception& failure) {
                // An AiException carries the service's own text; any other exception shows the
                // generic network message, as the container-built service does.
                const auto* refused = dynamic_cast<const AiException*>(&failure);
                shown.append(u"出错了: "_s + (refused ? refused->message() : networkFailure));
            }, streamTimeout);
        } else {
            // With the default timeout the container builds the service, so its real error hook is
            // what the test observes.
            service = container.read(aiServiceProvider);
        }
    }

    // QCoro::waitFor runs the event loop until the task ends; pieces receives each streamed piece
    // in arrival order, unjoined.
    QList<Subtask> decompose(const Todo& todo)
    {
        return QCoro::waitFor(service->decompose(todo, [this](const QString& piece) { pieces.append(piece); }));
    }

    ScriptedServer server;
    std::shared_ptr<HttpClient> client;
    state::Container container;
    QStringList shown;
    state::Subscription messages;
    std::shared_ptr<AiService> service;
    QStringList pieces;
};

// Missing content becomes an empty string here, so a row can compare step texts as plain strings.
QStringList contents(const QList<Subtask>& steps)
{
    QStringList texts;
    for (const Subtask& step : steps)
        texts.append(step.content().value_or(QString()));
    return texts;
}

QStringList names(const QList<Todo>& todos)
{
    QStringList texts;
    for (const Todo& todo : todos) {
        const QString level = todo.level() ? QString::number(*todo.level()) : u"-"_s;
        texts.append(todo.name().value_or(u"-"_s) + u'/' + level);
    }
    return texts;
}

} // namespace

class TestAiService : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a reply, the pieces the callback must receive, the step texts parsed from all
    // received text, and the messages shown.
    void decomposeStreamsPiecesAndParsesSteps_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        // The three pieces join into "1. 打开文档\n2. 写标题。", which parses into two steps with
        // numbering and the final full stop removed, while the callback sees each piece exactly as
        // sent.
        QTest::newRow("an answer growing piece by piece")
            << events({"data: {\"t\":\"1. 打开\"}\n\n", "data: {\"t\":\"文档\\n2. 写\"}\n\n", "data: {\"t\":\"标题。\"}\n\n",
                       "data: [DONE]\n\n"})
            << QStringList {u"1. 打开"_s, u"文档\n2. 写"_s, u"标题。"_s} << QStringList {u"打开文档"_s, u"写标题"_s}
            << QStringList {};
        QTest::newRow("only [DONE]") << events({"data: [DONE]\n\n"}) << QStringList {} << QStringList {} << QStringList {};
        // The terminator is recognised with no space after "data:", and everything after it, even
        // in the same packet, is ignored.
        QTest::newRow("data:[DONE] without a space ends it")
            << events({"data: {\"t\":\"读书\"}\n\ndata:[DONE]\n\n", "data: {\"t\":\"\\n写字\"}\n\n"})
            << QStringList {u"读书"_s} << QStringList {u"读书"_s} << QStringList {};
        QTest::newRow("[DONE] with spaces around ends it")
            << events({"data: {\"t\":\"读书\"}\n\n", "data:   [DONE]  \n\n", "data: {\"t\":\"\\n写字\"}\n\n"})
            << QStringList {u"读书"_s} << QStringList {u"读书"_s} << QStringList {};
        // Comment lines, event and id fields and extra blank lines yield no piece.
        QTest::newRow("comments, event lines and blanks carry nothing")
            << events({": keep-alive\n\n", "event: delta\nid: 1\n\n\n", "data: {\"t\":\"读书\"}\n\n"})
            << QStringList {u"读书"_s} << QStringList {u"读书"_s} << QStringList {};
        // A payload whose "t" is not a string, or that has no "t", is skipped rather than treated
        // as an error.
        QTest::newRow("t not a string does not end the answer")
            << events({"data: {\"t\":7}\n\n", "data: {\"text\":\"x\"}\n\n", "data: {\"t\":\"读书\"}\n\n"})
            << QStringList {u"读书"_s} << QStringList {u"读书"_s} << QStringList {};
        // Invalid JSON ends the stream with the generic message, yet the text received before it
        // is still parsed, so the caller gets a partial list of steps.
        QTest::newRow("payload not JSON: steps of the text before it")
            << events({"data: {\"t\":\"1. 读书\\n\"}\n\n", "data: {not json}\n\n", "data: {\"t\":\"2. 写字\"}\n\n"})
            << QStringList {u"1. 读书\n"_s} << QStringList {u"读书"_s} << QStringList {u"出错了: "_s + networkFailure};
        // A failure status with a JSON error object shows the service's own message; plain text, a
        // non-string message or an empty body fall back to a text naming the status code.
        QTest::newRow("500 with the service's message")
            << ScriptedReply::json(500, "{\"error\":{\"code\":\"AI_DOWN\",\"message\":\"AI 服务暂时不可用\"}}")
            << QStringList {} << QStringList {} << QStringList {u"出错了: AI 服务暂时不可用"_s};
        QTest::newRow("500 with plain text") << ScriptedReply::text(500, "Internal Server Error") << QStringList {}
                                             << QStringList {} << QStringList {u"出错了: AI 请求失败: 500"_s};
        QTest::newRow("500 whose message is no string") << ScriptedReply::json(500, "{\"error\":{\"message\":5}}")
                                                        << QStringList {} << QStringList {}
                                                        << QStringList {u"出错了: AI 请求失败: 500"_s};
        QTest::newRow("502 without a body") << ScriptedReply::empty(502) << QStringList {} << QStringList {}
                                            << QStringList {u"出错了: AI 请求失败: 502"_s};
        // Any status other than 200 counts as a failure even when the body is a valid stream, so
        // no piece is delivered.
        QTest::newRow("201 is a failure too") << events({"data: {\"t\":\"读书\"}\n\n"}, 0ms, 201) << QStringList {}
                                              << QStringList {} << QStringList {u"出错了: AI 请求失败: 201"_s};
        // A multi-byte character cut across packets is reassembled before decoding, giving one
        // whole piece.
        QTest::newRow("a character split between packets")
            << events({"data: {\"t\":\"\xe8\xaf", "\xbb\xe4\xb9", "\xa6\"}\n\n"}) << QStringList {u"读书"_s}
            << QStringList {u"读书"_s} << QStringList {};
        // A CR LF pair split across packets is still one line end; data lines ended by a single
        // line end are delivered without a blank line.
        QTest::newRow("CR LF split between packets")
            << events({"data: {\"t\":\"读书\\n\"}\r", "\ndata: {\"t\":\"写字\"}\r", "\n"})
            << QStringList {u"读书\n"_s, u"写字"_s} << QStringList {u"读书"_s, u"写字"_s} << QStringList {};
        // Invalid UTF-8 stops the stream with the generic message, but the earlier piece is kept
        // and parsed.
        QTest::newRow("malformed UTF-8 ends the answer")
            << events({"data: {\"t\":\"读书\\n\"}\n", "data: {\"t\":\"\xff\"}\n", "data: {\"t\":\"写字\"}\n"})
            << QStringList {u"读书\n"_s} << QStringList {u"读书"_s} << QStringList {u"出错了: "_s + networkFailure};
        // A last data line with no line end and no [DONE] is still delivered, and the body ending
        // is treated as a normal finish.
        QTest::newRow("the body ends without [DONE]") << events({"data: {\"t\":\"读书\"}"}) << QStringList {u"读书"_s}
                                                      << QStringList {u"读书"_s} << QStringList {};
        // Unlike a clean end, a hang-up drops the unfinished trailing data line and shows the
        // generic message; the complete first event is kept.
        ScriptedReply dropped = events({"data: {\"t\":\"1. 读书\\n\"}\n\n", "data: {\"t\":\"2. 写"});
        dropped.hangupAfterPieces = true;
        QTest::newRow("the connection drops") << dropped << QStringList {u"1. 读书\n"_s} << QStringList {u"读书"_s}
                                              << QStringList {u"出错了: "_s + networkFailure};
    }

    // A fresh Rig per row, so the reply queue, the requests and the recorded lists all start
    // empty.
    void decomposeStreamsPiecesAndParsesSteps()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        Rig rig;
        rig.server.enqueue(reply);
        QCOMPARE(contents(rig.decompose(task(u"写报告"_s))), steps);
        QCOMPARE(rig.pieces, pieces);
        QCOMPARE(rig.shown, shown);
    }

    // Request bodies are compared byte for byte, so the order of the JSON keys is part of what is
    // checked.
    void requestsCarryTheirFieldsInOrder()
    {
        Rig rig;
        rig.server.enqueue(events({"data: [DONE]\n\n"}, 0ms));
        rig.server.enqueue(events({"data: [DONE]\n\n"}, 0ms));
        rig.server.enqueue(events({"data: [DONE]\n\n"}, 0ms));
        rig.decompose(task(u"写报告"_s, u"第三章"_s, 4));
        // A task with only an id is sent as empty name and content and level 1.
        rig.decompose(Todo({.id = 7}));
        // Coach is called with an empty callback; only its request body is checked.
        QCoro::waitFor(rig.service->coach(CoachKind::reframe, u"读书"_s, {}));
        const QList<RecordedRequest>& requests = rig.server.requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).method, QByteArray("POST"));
        QCOMPARE(requests.at(0).path, u"/api/v2/ai/decompose"_s);
        QCOMPARE(requests.at(0).body, QByteArray(R"({"name":"写报告","content":"第三章","level":4})"));
        // The bearer value comes from the token function passed to taskServiceOptions in Rig.
        QCOMPARE(requests.at(0).header("authorization"), QByteArray("Bearer secret-token"));
        QCOMPARE(requests.at(0).header("content-type"), QByteArray("application/json"));
        QCOMPARE(requests.at(1).body, QByteArray(R"({"name":"","content":"","level":1})"));
        QCOMPARE(requests.at(2).path, u"/api/v2/ai/coach"_s);
        QCOMPARE(requests.at(2).body, QByteArray(R"({"kind":"reframe","task":"读书"})"));
    }

    // Every "t" payload reaches the callback, including one that shares a packet with [DONE], and
    // a successful call shows no message.
    void coachHandsOnEveryPiece()
    {
        Rig rig;
        rig.server.enqueue(
            events({"data: {\"t\":\"先深呼吸，\"}\n\n", "data: {\"t\":\"再做五分钟。\"}\n\ndata: [DONE]\n\n"}));
        QStringList pieces;
        QCoro::waitFor(rig.service->coach(CoachKind::start, QString(),
                                          [&pieces](const QString& piece) { pieces.append(piece); }));
        QCOMPARE(pieces, (QStringList {u"先深呼吸，"_s, u"再做五分钟。"_s}));
        QCOMPARE(rig.server.lastRequest().body, QByteArray(R"({"kind":"start","task":""})"));
        QVERIFY(rig.shown.isEmpty());
    }

    // The throw after the second piece stops delivery, so the third piece never arrives, and
    // exactly one generic message is shown, because a runtime_error is not an AiException.
    void aFailingCallbackEndsTheStreamOnce()
    {
        Rig rig;
        rig.server.enqueue(events({"data: {\"t\":\"一\"}\n\n", "data: {\"t\":\"二\"}\n\n", "data: {\"t\":\"三\"}\n\n"}));
        QStringList pieces;
        QCoro::waitFor(rig.service->coach(CoachKind::start, u"x"_s, [&pieces](const QString& piece) {
            pieces.append(piece);
            if (pieces.size() == 2)
                throw std::runtime_error("the screen is gone");
        }));
        QCOMPARE(pieces, (QStringList {u"一"_s, u"二"_s}));
        QCOMPARE(rig.shown, QStringList {u"出错了: "_s + networkFailure});
    }

    // The 300 ms receive timeout is shorter than the 2000 ms gap between pieces, so only the first
    // piece arrives; its step is kept and the generic message is shown.
    void aSilentStreamTimesOut()
    {
        Rig rig(300ms);
        ScriptedReply slow = events({"data: {\"t\":\"1. 读书\\n\"}\n\n", "data: {\"t\":\"2. 写字\\n\"}\n\n"}, 2000ms);
        rig.server.enqueue(slow);
        QCOMPARE(contents(rig.decompose(task(u"写报告"_s))), QStringList {u"读书"_s});
        QCOMPARE(rig.shown, QStringList {u"出错了: "_s + networkFailure});
    }

    void anUnreachableServiceIsOneMessage()
    {
        // Nothing listens on port 1 of the loopback interface: the connection is refused at once.
        auto client = std::make_shared<HttpClient>(taskServiceOptions(QUrl(u"http://127.0.0.1:1"_s), [] {
            return std::optional<QString>();
        }));
        state::Container container({apiClientProvider.overrideWithValue(client)});
        QStringList shown;
        auto record = [&shown](const std::optional<AppMessage>&, const std::optional<AppMessage>& next) {
            shown.append(next->title() + u": "_s + next->message());
        };
        auto subscription = container.listen(appMessageProvider, record);
        // Decompose is called without a callback; the refused connection yields an empty list and
        // a single message.
        QCOMPARE(QCoro::waitFor(container.read(aiServiceProvider)->decompose(task(u"写报告"_s))), QList<Subtask> {});
        QCOMPARE(shown, QStringList {u"出错了: "_s + networkFailure});
    }

    // The emoji endpoint answers with one JSON object rather than a stream; each "emoji,level"
    // line applies to the task at the same position, and a task with no name is sent as "" and
    // gets the emoji alone.
    void emojiAnswerIsAppliedToTheTasks()
    {
        Rig rig;
        rig.server.enqueue(ScriptedReply::json(200, R"({"text":"🍽️,1\n📚,4"})"));
        const QList<Todo> todos {task(u"洗碗"_s), Todo({.id = 8, .level = 2})};
        const QList<Todo> applied = QCoro::waitFor(rig.service->applyTodoEmojiAndLevel(todos));
        QCOMPARE(names(applied), (QStringList {u"🍽️ 洗碗/1"_s, u"📚/4"_s}));
        QCOMPARE(rig.server.lastRequest().path, u"/api/v2/ai/emoji"_s);
        QCOMPARE(rig.server.lastRequest().body, QByteArray(R"({"names":["洗碗",""]})"));
    }

    // An empty task list returns at once without any request.
    void emojiRequestForNoTasksSendsNothing()
    {
        Rig rig;
        QCOMPARE(QCoro::waitFor(rig.service->applyTodoEmojiAndLevel({})), QList<Todo> {});
        QVERIFY(rig.server.requests().isEmpty());
    }

    // Each row is a reply the emoji call cannot use. "logged" says whether a line with the
    // emoji-failure prefix is expected; a missing or null text counts as an empty answer, which is
    // not logged.
    void failedEmojiRequestReturnsTheTasksUnchanged_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("logged");
        QTest::newRow("bad status") << ScriptedReply::json(500, R"({"text":"🍽️,1"})") << true;
        QTest::newRow("answer is no object") << ScriptedReply::json(200, R"(["🍽️,1"])") << true;
        QTest::newRow("answer is no JSON") << ScriptedReply::text(200, "🍽️,1") << true;
        QTest::newRow("text is no string") << ScriptedReply::json(200, R"({"text":5})") << true;
        QTest::newRow("connection dropped") << ScriptedReply::hangup() << true;
        QTest::newRow("text missing counts as empty") << ScriptedReply::json(200, R"({})") << false;
        QTest::newRow("text null counts as empty") << ScriptedReply::json(200, R"({"text":null})") << false;
    }

    // Whatever the failure, the tasks come back equal to the input and nothing is shown to the
    // user.
    void failedEmojiRequestReturnsTheTasksUnchanged()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, logged);
        LogCapture log;
        Rig rig;
        rig.server.enqueue(reply);
        const QList<Todo> todos {task(u"洗碗"_s), task(u"跑步"_s, u"五公里"_s, 5)};
        QCOMPARE(QCoro::waitFor(rig.service->applyTodoEmojiAndLevel(todos)), todos);
        QCOMPARE(log.linesStartingWith(u"保存emoji失败 "_s).size(), logged ? 1 : 0);
        QVERIFY(rig.shown.isEmpty());
    }
};

// No GUI objects are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestAiService)
#include "tst_ai_service.moc"
