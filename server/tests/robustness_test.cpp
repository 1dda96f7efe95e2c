/*
 * Sends malformed, mistyped, oversized and random input to every endpoint that reads a body or an
 * id, and requires each answer to be a handled client error. The server, the Api and the endpoint
 * list are static members built once in SetUpTestSuite and shared by every test, so requests in
 * one test can change the data the next test sees. expectHandled is the common rule: an answer
 * must exist, stay below 500 and carry an error code whenever it is a 4xx. JsonFuzzer supplies
 * bodies from a seeded generator, so a failing round can be replayed.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// An HTTP method and a path whose ids are already filled in.
struct Endpoint {
  const char* method;
  std::string path;
};

// Every endpoint that reads a body or an id, against one account with a task, a step and a reward.
class RobustnessTest : public ::testing::Test {
 protected:
  // Creates one task with one step and reads both ids from the creation answer, so the id-bearing
  // paths point at records that exist.
  static void SetUpTestSuite() {
    server = new TestServer();
    api = new Api(server->signUp("fuzzer"));
    const auto created = api->post("/api/v2/tasks", json{{"items", {json{{"name", "t"}, {"subtasks", {json{{"content", "s"}}}}}}}});
    const auto task = std::to_string(created.body["items"][0]["id"].get<std::int64_t>());
    const auto step = std::to_string(created.body["items"][0]["subtasks"][0]["id"].get<std::int64_t>());
    // The list includes GET routes, which then receive bodies as well.
    endpoints = {
        {"POST", "/Login/register"},
        {"POST", "/login"},
        {"POST", "/api/v2/tasks"},
        {"PATCH", "/api/v2/tasks/" + task},
        {"GET", "/api/v2/tasks/" + task},
        {"POST", "/api/v2/tasks/" + task + "/subtasks/" + step + "/complete"},
        {"POST", "/FocusItem/setfocus"},
        {"PUT", "/FocusItem/updateindex"},
        {"GET", "/FocusItem/getmydataV2?TodayStr=20240309"},
        {"POST", "/Reward/points"},
        {"POST", "/Reward/pool"},
        {"PATCH", "/api/v2/me"},
        {"POST", "/api/Tip"},
        {"POST", "/Login/updateuserdescription"},
        {"POST", "/api/v2/rewards/draw"},
    };
  }
  // Deletes in reverse order of creation.
  static void TearDownTestSuite() {
    delete api;
    delete server;
  }

  // Status 0 means no HTTP answer arrived, and the ASSERT then stops this helper. A 4xx without an
  // error code means the answer lacked the error envelope.
  static void expectHandled(const Answer& answer, const std::string& what) {
    ASSERT_NE(answer.status, 0) << "no answer: " << what;
    EXPECT_LT(answer.status, 500) << what << " -> " << answer.text;
    if (answer.status >= 400) {
      EXPECT_FALSE(answer.errorCode().empty()) << "no envelope: " << what << " -> " << answer.text;
    }
  }

  static TestServer* server;
  static Api* api;
  static std::vector<Endpoint> endpoints;
};
TestServer* RobustnessTest::server = nullptr;
Api* RobustnessTest::api = nullptr;
std::vector<Endpoint> RobustnessTest::endpoints;

TEST_F(RobustnessTest, MalformedAndMistypedBodiesGetA4xxEnvelopeEverywhere) {
  // Truncated JSON, raw bytes that are not valid UTF-8, deep nesting, numbers beyond double and
  // 64-bit range, wrong container types, nulls where values belong and a top-level scalar.
  const std::vector<std::string> bodies{
      "",
      "{",
      "{\"items\": [",
      "nul",
      "\"unterminated",
      "\xff\xfe\xfd",
      "\"\xc3\x28\"",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
      "1e999999",
      "-99999999999999999999999999999",
      "18446744073709551616",
      "{\"items\": [{\"name\": 1e308, \"level\": -9223372036854775808}]}",
      "{\"items\": {\"name\": \"x\"}}",
      "{\"items\": [null, 5, \"x\"]}",
      "{\"name\": [], \"content\": {}, \"status\": true, \"subtasks\": [{\"id\": -1, \"content\": null}]}",
      "{\"subtasks\": [{\"id\": 18446744073709551615, \"content\": \"x\"}]}",
      "{\"Username\": null, \"Password\": []}",
      "{\"rewards\": [null]}",
      "{\"drawCost\": 1e10}",
      "[{\"content\": []}]",
      "true",
      "{\"1\": null}",
  };
  // Every body goes to every endpoint, GET included. The message carries the method, the path and
  // the body.
  for (const auto& endpoint : endpoints) {
    for (const auto& body : bodies) {
      expectHandled(api->send(endpoint.method, endpoint.path, body), std::string(endpoint.method) + " " + endpoint.path + " " + body);
    }
  }
}

TEST_F(RobustnessTest, ABodyOverOneMebibyteIsRefusedWith413) {
  // One byte over 1 MiB. Each non-GET endpoint must answer 413 with PAYLOAD_TOO_LARGE.
  const std::string big(1024 * 1024 + 1, 'a');
  for (const auto& endpoint : endpoints) {
    if (std::string(endpoint.method) == "GET") {
      continue;
    }
    const auto answer = api->send(endpoint.method, endpoint.path, big);
    EXPECT_EQ(answer.status, 413) << endpoint.path;
    EXPECT_EQ(answer.errorCode(), "PAYLOAD_TOO_LARGE") << endpoint.path;
  }
  // The server still answers after the oversized bodies.
  EXPECT_EQ(api->get("/healthz").status, 200);
}

TEST_F(RobustnessTest, StrangeIdsAndPathsAreNotFound) {
  // Negative, zero, non-numeric, exponent and overflowing ids, the largest int64, percent-escapes,
  // a dot segment and a full-width digit. Each must give 404 on every id route.
  for (const std::string id : {"-1", "0", "abc", "1e3", "99999999999999999999", "9223372036854775807", "%41", "1%2F2", "..",
                               "１"}) {
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "/api/v2/tasks/" + id},
             {"PATCH", "/api/v2/tasks/" + id},
             {"POST", "/api/v2/tasks/" + id + "/complete"},
             {"POST", "/api/v2/tasks/" + id + "/subtasks/" + id + "/complete"},
             {"DELETE", "/FocusItem/" + id},
             {"DELETE", "/Reward/" + id}}) {
      // The body {} lets routes that need a body get as far as the id lookup.
      const auto answer = api->send(method, path, "{}");
      expectHandled(answer, method + " " + path);
      EXPECT_EQ(answer.status, 404) << method << " " << path;
    }
  }
  // An unknown path and a wrong method only have to be handled; no particular status is required.
  expectHandled(api->get("/no/such/path"), "unknown path");
  expectHandled(api->send("DELETE", "/login", ""), "wrong method");
}

// Random JSON of random shape, depth and size, from a seeded generator so a failure can be replayed.
class JsonFuzzer {
 public:
  // Every choice comes from m_random, so the same seed gives the same sequence of bodies.
  explicit JsonFuzzer(std::uint64_t seed) : m_random(seed) {}

  // Picks one of eight kinds, with strings twice as likely as the others. Past depth 3 only the
  // six scalar kinds remain, so containers nest at most four deep.
  json value(int depth = 0) {
    switch (_below(depth > 3 ? 6 : 8)) {
      case 0:
        return nullptr;
      case 1:
        return _below(2) == 0;
      case 2:
        return _integer();
      case 3:
        return std::uniform_real_distribution<double>(-1e20, 1e20)(m_random);
      case 4:
      case 5:
        return _text();
      case 6: {
        json list = json::array();
        for (int i = _below(5); i > 0; --i) {
          list.push_back(value(depth + 1));
        }
        return list;
      }
      default: {
        // Keys are field names the endpoints read, so random objects often reach real validation.
        // A repeated key overwrites the earlier one.
        static const std::vector<std::string> kKeys{"items", "name", "content", "color", "level", "status", "daily",
                                                    "completed", "subtasks", "id", "isComplete", "rewards", "drawCost",
                                                    "Username", "Password", "confirmation", "1", "sortIndex"};
        json object = json::object();
        for (int i = _below(6); i > 0; --i) {
          object[kKeys[static_cast<std::size_t>(_below(static_cast<int>(kKeys.size())))]] = value(depth + 1);
        }
        return object;
      }
    }
  }

  std::string body() {
    std::string text = value().dump();
    // Now and then damage the text, to reach the JSON reader's own error paths.
    if (_below(4) == 0 && !text.empty()) {
      // About one body in four has one byte replaced by a random value from 0 to 255.
      text[static_cast<std::size_t>(_below(static_cast<int>(text.size())))] = static_cast<char>(_below(256));
    }
    return text;
  }

  int below(int bound) { return _below(bound); }

 private:
  // Uniform in [0, bound − 1]. Every caller passes a positive bound, since body() only damages
  // non-empty text.
  int _below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

  json _integer() {
    // Half of all integers come from this list of values near the limits the endpoints check
    // (levels 5 and 6, counts 50 and 51, costs 999 to 1001) and the type bounds. The other half
    // are uniform in ±100000.
    static const std::vector<std::int64_t> kEdges{0, 1, -1, 5, 6, 50, 51, 999, 1000, 1001, INT32_MAX, INT64_MAX, INT64_MIN};
    if (_below(2) == 0) {
      return kEdges[static_cast<std::size_t>(_below(static_cast<int>(kEdges.size())))];
    }
    return std::uniform_int_distribution<std::int64_t>(-100000, 100000)(m_random);
  }

  std::string _text() {
    // Pieces include a CJK character, an emoji, an ideographic space, an embedded NUL, a newline,
    // and text shaped like colours, numbers and dates.
    static const std::vector<std::string> kPieces{"a",  "字", "👏",      " ", "\u3000",  std::string(1, '\0'),
                                                  "\n", "#",  "#FF00FF", "-1", "20240309"};
    std::string text;
    for (int i = _below(8); i > 0; --i) {
      text += kPieces[static_cast<std::size_t>(_below(static_cast<int>(kPieces.size())))];
    }
    // About one text in twenty gets up to 5999 extra letters, pushing it past the length limits.
    if (_below(20) == 0) {
      text += std::string(static_cast<std::size_t>(_below(6000)), 'x');
    }
    return text;
  }

  std::mt19937_64 m_random;
};

TEST_F(RobustnessTest, SeededFuzzingNeverGivesA5xx) {
  JsonFuzzer fuzzer(0x7A4D2E1);
  constexpr int kRounds = 1500;
  for (int round = 0; round < kRounds; ++round) {
    // The fuzzer also picks the endpoint, so the seed fixes the whole sequence of requests.
    const auto& endpoint = endpoints[static_cast<std::size_t>(fuzzer.below(static_cast<int>(endpoints.size())))];
    const std::string body = fuzzer.body();
    const auto answer = api->send(endpoint.method, endpoint.path, body);
    expectHandled(answer, std::string("round ") + std::to_string(round) + ": " + endpoint.method + " " + endpoint.path + " " +
                              body.substr(0, 200));
    // The ASSERT in expectHandled only returns from that helper, so the test checks for a fatal
    // failure itself and stops at the first round that got no answer.
    if (HasFatalFailure()) {
      return;
    }
  }
  // After all the rounds the shared account must still work.
  EXPECT_EQ(api->get("/api/v2/me").status, 200) << "the account still works";
}

}  // namespace
}  // namespace tandrel::testing
