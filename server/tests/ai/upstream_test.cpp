#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ai_test_support.h"
#include "builtin_coach.h"

namespace tandrel::ai {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using test::decodeSse;
using test::LoopbackServer;
using test::postRaw;

constexpr char kKey[] = "sk-test-SECRET-123";
constexpr char kUnavailable[] = "AI 服务暂时不可用，请稍后再试";

enum class Upstream {
  Normal,
  ErrorStatus,
  SilentFromStart,
  BrokenAfterPieces,
  SilentAfterPiece,
  GarbageAfterPiece,
  ErrorEventAfterPiece,
  CleanEndWithoutDone,
};

std::string deltaEvent(const std::string& content) {
  const json event = {{"choices", json::array({{{"index", 0}, {"delta", {{"content", content}}}}})}};
  return "data: " + event.dump() + "\n\n";
}

struct Write {
  std::string bytes;
  std::chrono::milliseconds pauseBefore{0};
};

// A chat-completions server on loopback that answers as its scenario says and records what it was sent.
class FakeUpstream {
 public:
  FakeUpstream()
      : m_server([this](httplib::Server& server) {
          server.Post("/v1/chat/completions",
                      [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        }) {}

  int port() const { return m_server.port(); }
  void play(Upstream scenario) { m_scenario = scenario; }

  json lastBody() {
    const std::lock_guard lock(m_mutex);
    return m_lastBody;
  }
  std::string lastAuthorization() {
    const std::lock_guard lock(m_mutex);
    return m_lastAuthorization;
  }

 private:
  void answer(const httplib::Request& req, httplib::Response& res) {
    {
      const std::lock_guard lock(m_mutex);
      m_lastBody = json::parse(req.body, nullptr, false);
      m_lastAuthorization = req.get_header_value("Authorization");
    }
    const auto scenario = m_scenario.load();
    if (scenario == Upstream::ErrorStatus) {
      res.status = 500;
      res.set_content(R"({"error":{"message":"model crashed"}})", "application/json");
      return;
    }
    if (scenario == Upstream::SilentFromStart) {
      std::this_thread::sleep_for(1500ms);
    }
    if (!lastBody()["stream"].get<bool>()) {
      const json answer = {
          {"choices", json::array({{{"message", {{"role", "assistant"}, {"content", "📝,3\n\n bad line\n🛒,9"}}}}})}};
      res.set_content(answer.dump(), "application/json");
      return;
    }
    std::vector<Write> writes;
    bool abort = false;
    switch (scenario) {
      case Upstream::Normal: {
        // A comment, a delta without text, CR LF endings, and "文" cut in the middle across two packets.
        const auto second = deltaEvent("文档，写下标题");
        const auto cut = second.find("文") + 1;
        writes = {{": keep-alive\r\n\r\n"},
                  {"data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\r\n\r\n"},
                  {deltaEvent("1. 📝 打开")},
                  {second.substr(0, cut)},
                  {second.substr(cut), 30ms},
                  {deltaEvent("\n2. ✅ 发出去")},
                  {"data: [DONE]\n\n"}};
        break;
      }
      case Upstream::BrokenAfterPieces:
        writes = {{deltaEvent("1. 📝 打开")}, {deltaEvent("文档")}};
        abort = true;
        break;
      case Upstream::SilentAfterPiece:
        writes = {{deltaEvent("1. 📝 打开")}, {deltaEvent("文档"), 1500ms}};
        break;
      case Upstream::GarbageAfterPiece:
        writes = {{deltaEvent("1. 📝 打开")}, {"data: {not json\n\n"}, {deltaEvent("文档")}};
        break;
      case Upstream::ErrorEventAfterPiece:
        writes = {{deltaEvent("1. 📝 打开")}, {"data: {\"error\":{\"message\":\"overloaded\"}}\n\n"}};
        break;
      case Upstream::CleanEndWithoutDone:
        writes = {{deltaEvent("1. 📝 打开")}, {deltaEvent("文档")}};
        break;
      case Upstream::ErrorStatus:
      case Upstream::SilentFromStart:
        break;
    }
    res.set_chunked_content_provider(
        "text/event-stream", [writes, abort, next = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
          if (next == writes.size()) {
            if (abort) {
              return false;
            }
            sink.done();
            return true;
          }
          std::this_thread::sleep_for(writes[next].pauseBefore);
          const auto& bytes = writes[next++].bytes;
          return sink.write(bytes.data(), bytes.size());
        });
  }

  std::atomic<Upstream> m_scenario{Upstream::Normal};
  std::mutex m_mutex;
  json m_lastBody;
  std::string m_lastAuthorization;
  LoopbackServer m_server;
};

class UpstreamRoutes : public testing::Test {
 protected:
  void SetUp() override { start(); }

  void start(const std::string& profile = {}) {
    AiSettings settings;
    settings.streamDelayMs = 0;
    settings.upstreamUrl = "http://127.0.0.1:" + std::to_string(m_upstream->port()) + "/v1";
    settings.upstreamModel = "test-model";
    settings.upstreamKey = kKey;
    settings.upstreamConnectTimeout = 1000ms;
    settings.upstreamIdleTimeout = 500ms;
    m_routes.reset();
    m_routes = std::make_unique<LoopbackServer>(
        [&](httplib::Server& server) { registerAiRoutes(server, test::fixedTokenHooks(profile), settings); });
  }

  void TearDown() override {
    m_routes.reset();
    m_upstream.reset();
    EXPECT_EQ(m_log.text().find(kKey), std::string::npos) << "the key reached the log:\n" << m_log.text();
    EXPECT_EQ(m_log.text().find("SECRET"), std::string::npos);
  }

  int port() const { return m_routes->port(); }

  test::LogCapture m_log;
  std::unique_ptr<FakeUpstream> m_upstream = std::make_unique<FakeUpstream>();
  std::unique_ptr<LoopbackServer> m_routes;
};

TEST_F(UpstreamRoutes, ForwardsTheUpstreamDeltasAsPieces) {
  start("我用飞书写文档");
  const auto reply = postRaw(port(), "/api/v2/ai/decompose", R"({"name":"写季度报告","content":"周五前","level":3})");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.contentType, "text/event-stream");
  const auto stream = decodeSse(reply.body);
  ASSERT_EQ(stream.problem, "");
  EXPECT_TRUE(stream.done);
  EXPECT_EQ(stream.pieces, (std::vector<std::string>{"1. 📝 打开", "文档，写下标题", "\n2. ✅ 发出去"}));

  EXPECT_EQ(m_upstream->lastAuthorization(), std::string("Bearer ") + kKey);
  const auto sent = m_upstream->lastBody();
  EXPECT_EQ(sent["model"], "test-model");
  EXPECT_EQ(sent["stream"], true);
  ASSERT_EQ(sent["messages"].size(), 2U);
  EXPECT_EQ(sent["messages"][0]["role"], "system");
  EXPECT_NE(sent["messages"][0]["content"].get<std::string>().find("编号列表"), std::string::npos);
  const auto user = sent["messages"][1]["content"].get<std::string>();
  for (const auto* part : {"写季度报告", "周五前", "请给出 5 步", "关于我：我用飞书写文档"}) {
    EXPECT_NE(user.find(part), std::string::npos) << part << " missing from: " << user;
  }
  EXPECT_NE(m_log.text().find("使用上游 http://127.0.0.1:"), std::string::npos) << m_log.text();
}

TEST_F(UpstreamRoutes, CoachAsksForTheKindsFormatAndForwardsTheStream) {
  const auto reply = postRaw(port(), "/api/v2/ai/coach", R"({"kind":"reframe","task":"复习高数"})");
  ASSERT_EQ(reply.status, 200);
  EXPECT_TRUE(decodeSse(reply.body).done);
  const auto system = m_upstream->lastBody()["messages"][0]["content"].get<std::string>();
  EXPECT_NE(system.find("两分钟承诺"), std::string::npos) << system;
  EXPECT_NE(system.find("#标签"), std::string::npos) << system;
  EXPECT_EQ(m_upstream->lastBody()["messages"][1]["content"], "任务：复习高数");
}

struct FailureCase {
  const char* name;
  Upstream scenario;
  int status;
  std::size_t pieces;
  bool done;
};

class UpstreamFailures : public UpstreamRoutes, public testing::WithParamInterface<FailureCase> {};

TEST_P(UpstreamFailures, Give502BeforeAnyPieceAndABrokenOffStreamAfter) {
  m_upstream->play(GetParam().scenario);
  const auto began = std::chrono::steady_clock::now();
  const auto reply = postRaw(port(), "/api/v2/ai/decompose", R"({"name":"写周报","content":"","level":1})");
  EXPECT_LT(std::chrono::steady_clock::now() - began, 1400ms) << "the idle time-out, not the upstream, ends it";
  ASSERT_EQ(reply.status, GetParam().status) << reply.body;
  if (GetParam().status == 502) {
    EXPECT_EQ(json::parse(reply.body)["error"]["message"], kUnavailable);
    return;
  }
  const auto stream = decodeSse(reply.body);
  EXPECT_EQ(stream.problem, "");
  EXPECT_EQ(stream.pieces.size(), GetParam().pieces);
  EXPECT_EQ(stream.done, GetParam().done);
  if (!GetParam().done) {
    EXPECT_NE(reply.error, httplib::Error::Success) << "the client sees the answer break off";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, UpstreamFailures,
    testing::Values(FailureCase{"ErrorStatus", Upstream::ErrorStatus, 502, 0, false},
                    FailureCase{"TimeOutBeforeAnyPiece", Upstream::SilentFromStart, 502, 0, false},
                    FailureCase{"BrokenStream", Upstream::BrokenAfterPieces, 200, 2, false},
                    FailureCase{"TimeOutAfterAPiece", Upstream::SilentAfterPiece, 200, 1, false},
                    FailureCase{"GarbageAfterAPiece", Upstream::GarbageAfterPiece, 200, 1, false},
                    FailureCase{"ErrorEventAfterAPiece", Upstream::ErrorEventAfterPiece, 200, 1, false},
                    FailureCase{"CleanEndWithoutDone", Upstream::CleanEndWithoutDone, 200, 2, true}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

TEST_F(UpstreamRoutes, EmojiKeepsWellFormedModelLinesAndFillsTheRest) {
  const auto reply = postRaw(port(), "/api/v2/ai/emoji", R"({"names":["写周报","买菜","整理衣柜"]})");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(m_upstream->lastBody()["stream"], false);
  EXPECT_EQ(json::parse(reply.body)["text"],
            "📝,3\n" + builtinEmojiLine("买菜") + "\n" + builtinEmojiLine("整理衣柜"));

  m_upstream->play(Upstream::ErrorStatus);
  const auto failed = postRaw(port(), "/api/v2/ai/emoji", R"({"names":["写周报"]})");
  EXPECT_EQ(failed.status, 502);
  EXPECT_EQ(json::parse(failed.body)["error"]["message"], kUnavailable);
}

// A loopback port that refuses connections: bound but never listening, and held so that no other test running
// at the same time can take it.
class RefusingPort {
 public:
  RefusingPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    EXPECT_EQ(::bind(m_socket, generic, length), 0);
    EXPECT_EQ(::getsockname(m_socket, generic, &length), 0);
    m_port = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(m_socket); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return m_port; }

 private:
  int m_socket;
  int m_port = 0;
};

TEST(UpstreamAtStart, AnUnreachableUpstreamIsLoggedOnceAndTheBuiltInCoachAnswers) {
  test::LogCapture log;
  const RefusingPort refusing;
  AiSettings settings;
  settings.streamDelayMs = 0;
  settings.upstreamUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/v1";
  settings.upstreamModel = "test-model";
  settings.upstreamKey = kKey;
  {
    LoopbackServer routes([&](httplib::Server& server) {
      registerAiRoutes(server, test::fixedTokenHooks(), settings);
    });
    const auto reply = postRaw(routes.port(), "/api/v2/ai/decompose", R"({"name":"写周报","content":"","level":1})");
    ASSERT_EQ(reply.status, 200);
    DecomposeRequest request;
    request.name = "写周报";
    request.level = 1;
    EXPECT_EQ(decodeSse(reply.body).text(), builtinDecomposeText(request));
  }
  const auto text = log.text();
  const auto first = text.find("连不上上游");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find("连不上上游", first + 1), std::string::npos) << text;
  EXPECT_EQ(text.find(kKey), std::string::npos) << text;
}

TEST(UpstreamAtStart, AUrlCarryingAPasswordIsRefusedWithoutEchoingIt) {
  test::LogCapture log;
  AiSettings settings;
  settings.upstreamUrl = "http://user:hunter2@127.0.0.1:1/v1";
  settings.upstreamModel = "test-model";
  {
    LoopbackServer routes([&](httplib::Server& server) {
      registerAiRoutes(server, test::fixedTokenHooks(), settings);
    });
  }
  EXPECT_NE(log.text().find("改用内置教练"), std::string::npos) << log.text();
  EXPECT_EQ(log.text().find("hunter2"), std::string::npos) << log.text();
}

class EnvironmentSettings : public testing::Test {
 protected:
  void TearDown() override {
    for (const auto* name : {"TANDREL_AI_URL", "TANDREL_AI_MODEL", "TANDREL_AI_KEY", "TANDREL_AI_KEY_FILE"}) {
      unsetenv(name);
    }
    std::filesystem::remove(m_keyFile);
  }

  std::filesystem::path m_keyFile =
      std::filesystem::temp_directory_path() / ("tandrel-ai-key-" + std::to_string(getpid()));
};

TEST_F(EnvironmentSettings, ReadsTheUpstreamAndTheKeyFromTheEnvironmentOrAFile) {
  std::ofstream(m_keyFile) << "  sk-from-file  \nsecond line\n";
  setenv("TANDREL_AI_URL", " http://127.0.0.1:11434/v1 ", 1);
  setenv("TANDREL_AI_MODEL", "qwen2.5", 1);
  setenv("TANDREL_AI_KEY_FILE", m_keyFile.c_str(), 1);
  auto settings = aiSettingsFromEnvironment(0);
  EXPECT_EQ(settings.streamDelayMs, 0);
  EXPECT_EQ(settings.upstreamUrl, "http://127.0.0.1:11434/v1");
  EXPECT_EQ(settings.upstreamModel, "qwen2.5");
  EXPECT_EQ(settings.upstreamKey, "sk-from-file");
  EXPECT_EQ(settings.upstreamConnectTimeout, 10s);
  EXPECT_EQ(settings.upstreamIdleTimeout, 60s);

  setenv("TANDREL_AI_KEY", "sk-from-env", 1);
  EXPECT_EQ(aiSettingsFromEnvironment(25).upstreamKey, "sk-from-env");

  unsetenv("TANDREL_AI_KEY");
  setenv("TANDREL_AI_KEY_FILE", (m_keyFile.string() + "-missing").c_str(), 1);
  test::LogCapture log;
  EXPECT_EQ(aiSettingsFromEnvironment(-5).upstreamKey, "");
  EXPECT_EQ(aiSettingsFromEnvironment(-5).streamDelayMs, 0);
  EXPECT_NE(log.text().find("TANDREL_AI_KEY_FILE"), std::string::npos);
}

}  // namespace
}  // namespace tandrel::ai
