/*
 * Runs the AI routes on a LoopbackServer with fixed-token hooks and the built-in coach, and
 * compares each answer with the text the builtin functions produce for the same input. The
 * decompose and coach routes stream server-sent events, while emoji answers with one JSON object.
 * The fixture's start must run before port, since it creates the server. StreamReader holds
 * streams open on threads of their own, so the later tests can check the limit on concurrent
 * streams, that places are returned, and that other requests keep being answered while streams
 * run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ai_test_support.h"
#include "builtin_coach.h"
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using test::decodeSse;
using test::LoopbackServer;
using test::postRaw;

// streamDelayMs paces the pieces of a stream; maxConcurrentStreams caps how many streams may be
// open at once. The defaults stream without delay and leave room for 64.
AiSettings builtinSettings(int delayMs = 0, int maxStreams = 64) {
  AiSettings settings;
  settings.streamDelayMs = delayMs;
  settings.maxConcurrentStreams = maxStreams;
  return settings;
}

class AiRoutes : public testing::Test {
 protected:
  // `threads` sizes the server's worker pool. `profile` goes to the hooks as the signed-in user's
  // description, which the decompose test below relies on.
  void start(const AiSettings& settings, std::size_t threads = 8, std::string profile = {}) {
    m_server = std::make_unique<LoopbackServer>(
        [&](httplib::Server& server) {
          registerAiRoutes(server, test::fixedTokenHooks(std::move(profile)), settings);
          server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
          });
        },
        threads);
  }

  int port() const { return m_server->port(); }

  test::LogCapture m_log;
  std::unique_ptr<LoopbackServer> m_server;
};

struct StreamCase {
  const char* name;
  const char* path;
  json body;
  std::string expectedText;
};

class AiStreamFraming : public AiRoutes, public testing::WithParamInterface<StreamCase> {};

// The pieces joined must equal the built-in text exactly and hold a newline, which travels escaped
// inside the JSON of each event. There must be more than ten pieces, each two to six characters
// long, and the stream must end with the [DONE] event.
TEST_P(AiStreamFraming, SendsTheWholeTextAsEscapedEventsEndingInDone) {
  start(builtinSettings());
  const auto reply = postRaw(port(), GetParam().path, GetParam().body.dump());
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.contentType, "text/event-stream");
  EXPECT_EQ(reply.error, httplib::Error::Success);
  const auto stream = decodeSse(reply.body);
  ASSERT_EQ(stream.problem, "");
  EXPECT_TRUE(stream.done);
  EXPECT_TRUE(reply.body.ends_with("data: [DONE]\n\n"));
  EXPECT_EQ(stream.text(), GetParam().expectedText);
  ASSERT_NE(stream.text().find('\n'), std::string::npos);
  EXPECT_NE(reply.body.find("\\n"), std::string::npos) << "newlines travel escaped inside the JSON";
  ASSERT_GT(stream.pieces.size(), 10U);
  for (const auto& piece : stream.pieces) {
    EXPECT_GE(characters(piece).size(), 2U) << piece;
    EXPECT_LE(characters(piece).size(), 6U) << piece;
  }
}

// Builds the request whose built-in text is expected. The rows below pass a level of 1 for a null
// level and 5 for 99, so the route defaults a null level to 1 and clamps larger levels to 5.
DecomposeRequest decomposeOf(const char* name, const char* content, int level) {
  DecomposeRequest request;
  request.name = name;
  request.content = content;
  request.level = level;
  return request;
}

INSTANTIATE_TEST_SUITE_P(
    Endpoints, AiStreamFraming,
    testing::Values(
        StreamCase{"Decompose",
                   "/api/v2/ai/decompose",
                   {{"name", "写季度报告"}, {"content", ""}, {"level", 3}},
                   builtinDecomposeText(decomposeOf("写季度报告", "", 3))},
        StreamCase{"DecomposeNullLevel",
                   "/api/v2/ai/decompose",
                   {{"name", "整理衣柜"}, {"content", "周末前"}, {"level", nullptr}},
                   builtinDecomposeText(decomposeOf("整理衣柜", "周末前", 1))},
        StreamCase{"DecomposeLevelAboveFive",
                   "/api/v2/ai/decompose",
                   {{"name", "写论文"}, {"content", ""}, {"level", 99}},
                   builtinDecomposeText(decomposeOf("写论文", "", 5))},
        StreamCase{"CoachStart",
                   "/api/v2/ai/coach",
                   {{"kind", "start"}, {"task", "写季度报告"}},
                   builtinCoachText({CoachKind::Start, "写季度报告", ""})},
        StreamCase{"CoachReframe",
                   "/api/v2/ai/coach",
                   {{"kind", "reframe"}, {"task", "复习高数期末考试"}},
                   builtinCoachText({CoachKind::Reframe, "复习高数期末考试", ""})}),
    [](const testing::TestParamInfo<StreamCase>& row) { return row.param.name; });

struct RefusalCase {
  const char* name;
  const char* path;
  std::string body;
  std::string token;
  int status;
};

class AiRefusals : public AiRoutes, public testing::WithParamInterface<RefusalCase> {};

// Every refusal is a JSON error whose message has fewer code points than bytes, so it holds
// multibyte (Chinese) text. No "data:" may appear, which shows no stream was started.
TEST_P(AiRefusals, AnswerWithAChineseErrorAndNoStream) {
  start(builtinSettings());
  const auto reply = postRaw(port(), GetParam().path, GetParam().body, GetParam().token);
  EXPECT_EQ(reply.status, GetParam().status) << reply.body;
  EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
  const auto body = json::parse(reply.body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << reply.body;
  const auto& message = body["error"]["message"];
  ASSERT_TRUE(message.is_string()) << reply.body;
  const auto text = message.get<std::string>();
  EXPECT_NE(codePointCount(text), text.size()) << "a Chinese message: " << text;
  EXPECT_EQ(reply.body.find("data:"), std::string::npos);
}

// Gives `count` copies of a name made of `characters` CJK characters. namesBody(51, 5) is one name
// over the count limit, and namesBody(1, 201) is a single name of 201 characters, which is 603
// bytes.
std::string namesBody(std::size_t count, std::size_t characters) {
  std::string name;
  for (std::size_t i = 0; i < characters; ++i) {
    name += "写";
  }
  return json{{"names", std::vector<std::string>(count, name)}}.dump();
}

// ASCII only, so characters and bytes agree: 201, 5001 and 1001 are each one past the limits for a
// name, content and task.
std::string longText(std::size_t characters) { return std::string(characters, 'x'); }

const std::string kDecompose = R"({"name":"写周报","content":"","level":2})";

// The token rows carry otherwise valid bodies, so their 401 comes from the token alone. The other
// rows each break one rule of one field: a wrong type, a missing field, a length or count one past
// its limit, or a body too large.
INSTANTIATE_TEST_SUITE_P(
    Requests, AiRefusals,
    testing::Values(
        RefusalCase{"NoToken", "/api/v2/ai/decompose", kDecompose, "", 401},
        RefusalCase{"WrongToken", "/api/v2/ai/coach", R"({"kind":"start","task":"x"})", "other-token", 401},
        RefusalCase{"EmojiWithoutToken", "/api/v2/ai/emoji", R"({"names":["x"]})", "", 401},
        RefusalCase{"NotJson", "/api/v2/ai/decompose", "name=写周报", test::kToken, 400},
        RefusalCase{"JsonArray", "/api/v2/ai/decompose", "[]", test::kToken, 400},
        RefusalCase{"MissingName", "/api/v2/ai/decompose", R"({"content":"","level":2})", test::kToken, 400},
        RefusalCase{"NameNotText", "/api/v2/ai/decompose", R"({"name":5,"content":"","level":2})", test::kToken,
                    400},
        RefusalCase{"MissingContent", "/api/v2/ai/decompose", R"({"name":"x","level":2})", test::kToken, 400},
        RefusalCase{"MissingLevel", "/api/v2/ai/decompose", R"({"name":"x","content":""})", test::kToken, 400},
        RefusalCase{"LevelText", "/api/v2/ai/decompose", R"({"name":"x","content":"","level":"2"})", test::kToken,
                    400},
        RefusalCase{"LevelFraction", "/api/v2/ai/decompose", R"({"name":"x","content":"","level":2.5})",
                    test::kToken, 400},
        RefusalCase{"NameTooLong", "/api/v2/ai/decompose",
                    json{{"name", longText(201)}, {"content", ""}, {"level", 1}}.dump(), test::kToken, 400},
        RefusalCase{"ContentTooLong", "/api/v2/ai/decompose",
                    json{{"name", "x"}, {"content", longText(5001)}, {"level", 1}}.dump(), test::kToken, 400},
        RefusalCase{"BodyTooLarge", "/api/v2/ai/coach",
                    json{{"kind", "start"}, {"task", "x"}, {"padding", longText(70000)}}.dump(), test::kToken, 400},
        RefusalCase{"UnknownKind", "/api/v2/ai/coach", R"({"kind":"cheer","task":"x"})", test::kToken, 400},
        RefusalCase{"KindNotText", "/api/v2/ai/coach", R"({"kind":1,"task":"x"})", test::kToken, 400},
        RefusalCase{"MissingTask", "/api/v2/ai/coach", R"({"kind":"reframe"})", test::kToken, 400},
        RefusalCase{"TaskTooLong", "/api/v2/ai/coach", json{{"kind", "start"}, {"task", longText(1001)}}.dump(),
                    test::kToken, 400},
        RefusalCase{"NamesNotList", "/api/v2/ai/emoji", R"({"names":"写周报"})", test::kToken, 400},
        RefusalCase{"NamesHoldNumber", "/api/v2/ai/emoji", R"({"names":["写周报",3]})", test::kToken, 400},
        RefusalCase{"FiftyOneNames", "/api/v2/ai/emoji", namesBody(51, 5), test::kToken, 400},
        RefusalCase{"NameOf201Characters", "/api/v2/ai/emoji", namesBody(1, 201), test::kToken, 400}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

// Splits the answer's text on '\n' and keeps empty pieces: "a\n\nb" gives "a", "", "b", and ""
// gives one empty line. A malformed body is recorded as a failure and gives no lines, so the
// caller's size check fails as well.
std::vector<std::string> emojiLines(const test::RawReply& reply) {
  const auto body = json::parse(reply.body, nullptr, false);
  EXPECT_TRUE(body.is_object() && body["text"].is_string()) << reply.body;
  std::vector<std::string> lines;
  if (!body.is_object() || !body["text"].is_string()) {
    return lines;
  }
  const auto text = body["text"].get<std::string>();
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The names include an empty one, one starting with an emoji, one with an embedded newline and one
// with a comma. The answer still has exactly one line per name, in order, each shaped as at most
// one character, a comma and a level digit from 0 to 5.
TEST_F(AiRoutes, EmojiAnswersOneLinePerNameInOrder) {
  start(builtinSettings());
  const std::vector<std::string> names = {"写季度报告", "", "跑步", "🎂 买蛋糕", "第一行\n第二行", "a,b"};
  const auto reply = postRaw(port(), "/api/v2/ai/emoji", json{{"names", names}}.dump());
  ASSERT_EQ(reply.status, 200) << reply.body;
  const auto lines = emojiLines(reply);
  ASSERT_EQ(lines.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(lines[i], builtinEmojiLine(names[i]));
    const auto comma = lines[i].find(',');
    ASSERT_NE(comma, std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].find(',', comma + 1), std::string::npos) << lines[i];
    EXPECT_LE(characters(lines[i].substr(0, comma)).size(), 1U) << lines[i];
    const auto level = lines[i].substr(comma + 1);
    EXPECT_TRUE(level.size() == 1 && level[0] >= '0' && level[0] <= '5') << lines[i];
  }
  EXPECT_FALSE(lines[1].starts_with(",")) << "an empty name still gets an emoji, so lines stay paired";
}

// Fifty names of 200 characters are the largest accepted request. An empty list gives an empty
// text, not an error.
TEST_F(AiRoutes, EmojiTakesFiftyNamesOfTwoHundredCharactersAndAnEmptyList) {
  start(builtinSettings());
  const auto full = postRaw(port(), "/api/v2/ai/emoji", namesBody(50, 200));
  ASSERT_EQ(full.status, 200) << full.body;
  EXPECT_EQ(emojiLines(full).size(), 50U);
  const auto empty = postRaw(port(), "/api/v2/ai/emoji", R"({"names":[]})");
  ASSERT_EQ(empty.status, 200);
  EXPECT_EQ(json::parse(empty.body)["text"], "");
}

// The description handed to the hooks must reach the built-in steps: the first step names the tool
// the description mentions.
TEST_F(AiRoutes, TheProfileDescriptionShapesTheSteps) {
  start(builtinSettings(), 8, "我是产品经理，文档都写在 Notion 里");
  const auto reply = postRaw(port(), "/api/v2/ai/decompose", R"({"name":"写周报","content":"","level":1})");
  ASSERT_EQ(reply.status, 200);
  EXPECT_NE(decodeSse(reply.body).text().find("打开 Notion，"), std::string::npos) << reply.body;
}

// Reads one stream on a thread of its own, signalling when the first bytes arrive.
class StreamReader {
 public:
  // The thread starts in the initializer list, and m_thread is declared after every other member,
  // so the mutex, condition variable, flags and body already exist when it runs. The receiver
  // returns false after the first piece when asked to leave, which makes the client drop the
  // connection mid-stream.
  StreamReader(int port, std::string body, bool leaveAfterFirstPiece = false)
      : m_thread([this, port, body = std::move(body), leaveAfterFirstPiece] {
          httplib::Client client("127.0.0.1", port);
          client.set_read_timeout(10s);
          httplib::Request request;
          request.method = "POST";
          request.path = "/api/v2/ai/decompose";
          request.body = body;
          request.set_header("Content-Type", "application/json");
          request.set_header("Authorization", std::string("Bearer ") + test::kToken);
          request.response_handler = [this](const httplib::Response& response) {
            m_status = response.status;
            return true;
          };
          request.content_receiver = [this, leaveAfterFirstPiece](const char* data, std::size_t length,
                                                                  std::uint64_t, std::uint64_t) {
            m_body.append(data, length);
            mark(m_started);
            return !leaveAfterFirstPiece;
          };
          httplib::Response response;
          auto error = httplib::Error::Success;
          client.send(request, response, error);
          // Marked again after send returns, so waitStarted wakes even when the request failed
          // before any bytes came.
          mark(m_started);
          mark(m_finished);
        }) {}

  ~StreamReader() { join(); }
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  // Returns false when nothing arrived within `limit`.
  bool waitStarted(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_started; });
  }

  bool finished() {
    const std::lock_guard lock(m_mutex);
    return m_finished;
  }

  // Safe to call twice. The destructor calls it, so the thread never outlives the members it
  // writes.
  void join() {
    if (m_thread.joinable()) {
      m_thread.join();
    }
  }

  // Only once joined.
  int status() const { return m_status; }
  const std::string& body() const { return m_body; }

 private:
  // Sets the flag and notifies while holding the lock, so a waiter cannot miss the change between
  // checking and waiting.
  void mark(bool& flag) {
    const std::lock_guard lock(m_mutex);
    flag = true;
    m_changed.notify_all();
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_started = false;
  bool m_finished = false;
  // m_status and m_body are written by the reader thread without the lock.
  int m_status = 0;
  std::string m_body;
  std::thread m_thread;
};

// The request the tests below use for a stream that must stay open while other requests are made.
const std::string kLongDecompose = R"({"name":"写毕业论文","content":"","level":5})";

// With a limit of one stream and 30 ms between pieces, a second decompose is refused with 503
// while the first still runs. Once the first has ended and its reader is gone, the next decompose
// gets 200.
TEST_F(AiRoutes, StreamsBeyondTheLimitGet503UntilOneEnds) {
  start(builtinSettings(30, 1));
  {
    StreamReader first(port(), kLongDecompose);
    ASSERT_TRUE(first.waitStarted(5s));
    const auto refused = postRaw(port(), "/api/v2/ai/decompose", kDecompose);
    EXPECT_EQ(refused.status, 503) << refused.body;
    const auto emoji = postRaw(port(), "/api/v2/ai/emoji", R"({"names":["写周报"]})");
    EXPECT_EQ(emoji.status, 200) << "the emoji answer is not a stream and needs no place";
    first.join();
    EXPECT_EQ(first.status(), 200);
    EXPECT_TRUE(decodeSse(first.body()).done);
  }
  EXPECT_EQ(postRaw(port(), "/api/v2/ai/decompose", kDecompose).status, 200) << "the place was given back";
}

// The leaver reads the status and one piece, then closes. The place is freed only when the server
// notices that, so the loop retries every 20 ms for up to 3 s before giving up.
TEST_F(AiRoutes, AClientThatLeavesEarlyGivesItsPlaceBack) {
  start(builtinSettings(30, 1));
  {
    StreamReader leaver(port(), kLongDecompose, true);
    leaver.join();
    EXPECT_EQ(leaver.status(), 200);
  }
  // The server notices the closed connection at its next write, a piece or two later.
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  int status = 0;
  while (status != 200 && std::chrono::steady_clock::now() < deadline) {
    status = postRaw(port(), "/api/v2/ai/decompose", kDecompose).status;
    if (status != 200) {
      std::this_thread::sleep_for(20ms);
    }
  }
  EXPECT_EQ(status, 200);
}

// Opens 50 streams one at a time, each confirmed started, then runs 20 rounds of a health check
// and an emoji request. Each round must take under 500 ms, all rounds together under 5 s, and at
// least one stream must still be open at the end to prove the requests overlapped the streams.
TEST_F(AiRoutes, OrdinaryRequestsStillAnswerUnderFiftyStreams) {
  constexpr int kStreams = 50;
  constexpr int kOrdinaryRequests = 20;
  // The pool is sized the way the service sizes it: the stream limit plus room for everything else.
  start(builtinSettings(40, 64), 96);
  // Clients arrive one after another: cpp-httplib 0.11 listens with a backlog of 5, so fifty connections opened
  // in the same instant would be refused by the kernel before the server ever saw them.
  std::vector<std::unique_ptr<StreamReader>> readers;
  for (int i = 0; i < kStreams; ++i) {
    readers.push_back(std::make_unique<StreamReader>(port(), kLongDecompose));
    ASSERT_TRUE(readers.back()->waitStarted(5s));
  }

  const auto began = std::chrono::steady_clock::now();
  auto slowest = std::chrono::steady_clock::duration::zero();
  httplib::Client client("127.0.0.1", port());
  client.set_read_timeout(5s);
  for (int i = 0; i < kOrdinaryRequests; ++i) {
    const auto sent = std::chrono::steady_clock::now();
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    const auto emoji = postRaw(port(), "/api/v2/ai/emoji", R"({"names":["写周报","跑步"]})");
    EXPECT_EQ(emoji.status, 200);
    slowest = std::max(slowest, std::chrono::steady_clock::now() - sent);
  }
  const auto ordinaryTime = std::chrono::steady_clock::now() - began;

  int stillStreaming = 0;
  for (auto& reader : readers) {
    stillStreaming += reader->finished() ? 0 : 1;
  }
  EXPECT_GT(stillStreaming, 0) << "the ordinary requests ran while streams were open";
  EXPECT_LT(slowest, 500ms);
  EXPECT_LT(ordinaryTime, 5s);
  // RecordProperty writes the figures into the test report.
  RecordProperty("slowest_ordinary_request_ms",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
  RecordProperty("open_streams_at_the_end", stillStreaming);

  // Every stream must still finish with 200 and end with [DONE].
  for (auto& reader : readers) {
    reader->join();
    EXPECT_EQ(reader->status(), 200);
    EXPECT_TRUE(decodeSse(reader->body()).done);
  }
}

}  // namespace
}  // namespace tandrel::ai
