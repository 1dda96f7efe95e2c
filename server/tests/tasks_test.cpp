/*
 * Covers the v2 task endpoints: batch creation, reading, partial changes, step replacement,
 * completion points, simultaneous completions and isolation between accounts. The tests rely on
 * the TestServer fake clock, whose fixed start time appears in createdAt and completedAt, and on
 * the service day in the Shanghai zone for the daily creation bonus. Task answers and /api/v2/me
 * give points as whole units, while the account bundle gives hundredths. Most tests start a fresh
 * server. TaskValidationTest instead shares one server and one task across all its rows and checks
 * that each refusal leaves that task unchanged.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tandrel::testing {
namespace {

// CJK pieces take three bytes each in UTF-8, so a limit that counts characters can be told apart
// from one that counts bytes.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// Each step carries only content, so the server assigns every id.
json steps(int count, const std::string& content = "步骤") {
  json list = json::array();
  for (int i = 0; i < count; ++i) {
    list.push_back(json{{"content", content}});
  }
  return list;
}

// A UTC time in ISO 8601 with exactly three fraction digits and a trailing Z. Anything that is not
// a string fails.
bool isUtcTime(const json& value) {
  static const std::regex kIso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  return value.is_string() && std::regex_match(value.get<std::string>(), kIso);
}

// /api/v2/me answers points in whole units, unlike the bundle's hundredths.
std::int64_t wholePoints(Api& api) {
  return api.get("/api/v2/me").body["points"].get<std::int64_t>();
}

TEST(TaskCreationTest, AnswersTheCreatedTasksInTheV2FormOnTopOfTheList) {
  TestServer server;
  auto api = server.signUp("ann");
  const auto created = api.post(
      "/api/v2/tasks",
      json{{"items",
            {json{{"name", "写周报"}, {"content", "周五前"}, {"color", "#B8B2A7"}, {"level", 3}, {"subtasks", steps(2)}},
             json{{"name", "买菜"}, {"color", "#80FF7A6B"}, {"status", 1}}}}});
  ASSERT_EQ(created.status, 201) << created.text;
  ASSERT_EQ(created.body["items"].size(), 2U);

  const auto& first = created.body["items"][0];
  EXPECT_GT(first["id"].get<std::int64_t>(), 0);
  EXPECT_EQ(first["name"], "写周报");
  EXPECT_EQ(first["content"], "周五前");
  // A six-digit colour gains an opaque FF alpha in front: #B8B2A7 becomes #FFB8B2A7. The
  // eight-digit #80FF7A6B keeps its own alpha.
  EXPECT_EQ(first["color"], "#FFB8B2A7");
  EXPECT_EQ(first["level"], 3);
  // Status defaults to 0 and level to null when they are not sent; content defaults to an empty
  // string.
  EXPECT_EQ(first["status"], 0);
  EXPECT_TRUE(isUtcTime(first["createdAt"])) << first["createdAt"];
  EXPECT_EQ(first["createdAt"], "2024-03-09T04:00:00.000Z");
  EXPECT_TRUE(first["startedAt"].is_null());
  EXPECT_TRUE(first["completedAt"].is_null());
  EXPECT_EQ(first["isDaily"], false);
  ASSERT_EQ(first["subtasks"].size(), 2U);
  EXPECT_NE(first["subtasks"][0]["id"], first["subtasks"][1]["id"]);
  EXPECT_EQ(first["subtasks"][0]["isComplete"], false);

  const auto& second = created.body["items"][1];
  EXPECT_EQ(second["color"], "#80FF7A6B");
  EXPECT_TRUE(second["level"].is_null());
  EXPECT_EQ(second["status"], 1);
  EXPECT_TRUE(second["content"] == "");

  // The five first tasks hold positions 1 to 5; a batch goes above them, all at one position.
  EXPECT_EQ(first["sortIndex"], 6);
  EXPECT_EQ(second["sortIndex"], 6);
  const auto read = api.get(std::string("/api/v2/tasks/") + std::to_string(first["id"].get<std::int64_t>()));
  EXPECT_EQ(read.status, 200);
  // Reading the task by id answers the same object the creation answered.
  EXPECT_EQ(read.body, first);
}

TEST(TaskCreationTest, TheFirstFiveTasksOfAServiceDayEarnAPointEach) {
  TestServer server;
  auto api = server.signUp("ben");
  const auto create = [&](int count) {
    json items = json::array();
    for (int i = 0; i < count; ++i) {
      items.push_back(json{{"name", std::string("t") + std::to_string(i)}});
    }
    return api.post("/api/v2/tasks", json{{"items", items}});
  };
  // Pairs of batch size and points earned. The first 3 tasks earn 3, the next 3 earn only the 2
  // left of the five-a-day allowance, and a seventh task earns nothing.
  const std::vector<std::pair<int, int>> batches{{3, 3}, {3, 2}, {1, 0}};
  int total = 0;
  for (const auto& [count, earned] : batches) {
    const auto answer = create(count);
    total += earned;
    EXPECT_EQ(answer.body["pointsDelta"], earned) << count;
    // points is the running balance in whole units.
    EXPECT_EQ(answer.body["points"], total);
  }
  // 23:59 in Shanghai is still the same service day; 00:00 starts a new one.
  server.clock().set(FakeClock::utc(2024, 3, 9, 15, 59));
  EXPECT_EQ(create(1).body["pointsDelta"], 0);
  server.clock().set(FakeClock::utc(2024, 3, 9, 16, 0));
  // A new service day restarts the allowance: 6 tasks earn 5.
  EXPECT_EQ(create(6).body["pointsDelta"], 5);
  // 3 + 2 + 0 + 5 = 10 points in all.
  EXPECT_EQ(wholePoints(api), 10);
}

struct InvalidInput {
  const char* label;
  // label names the generated test. Rows with status 201 must be accepted, and their code is
  // empty.
  const char* method;  // POST creates, PATCH changes the first task
  json body;
  int status;
  const char* code;
};

class TaskValidationTest : public ::testing::TestWithParam<InvalidInput> {
 protected:
  // One task with one step serves every row. A refused PATCH must leave it unchanged for the next
  // row, and accepted POST rows only add other tasks.
  static void SetUpTestSuite() {
    server = new TestServer();
    api = new Api(server->signUp("validator"));
    taskId = createTask(*api, json{{"name", "原样"}, {"subtasks", steps(1)}});
  }
  static void TearDownTestSuite() {
    delete api;
    delete server;
  }
  static TestServer* server;
  static Api* api;
  static std::int64_t taskId;
};
TestServer* TaskValidationTest::server = nullptr;
Api* TaskValidationTest::api = nullptr;
std::int64_t TaskValidationTest::taskId = 0;

TEST_P(TaskValidationTest, RefusesWithTheEnvelopeAndChangesNothing) {
  const auto& row = GetParam();
  const std::string path = std::string("/api/v2/tasks/") + std::to_string(taskId);
  const auto before = api->get(path);
  // POST rows send the body as the only item of a batch; PATCH rows change the shared task.
  const auto answer = std::string(row.method) == "POST"
                          ? api->post("/api/v2/tasks", json{{"items", json::array({row.body})}})
                          : api->patch(path, row.body);
  EXPECT_EQ(answer.status, row.status) << answer.text;
  EXPECT_EQ(answer.errorCode(), row.code) << answer.text;
  // Only refusals are checked for an unchanged task.
  if (row.status >= 400) {
    EXPECT_FALSE(answer.errorMessage().empty());
    EXPECT_EQ(api->get(path).body, before.body);
  }
}

// Limits are tested at their edges: a 200-character name, content over 5000, 100 steps, a
// 501-character step, levels 0 to 5, status 0 or 1, and colours of six or eight hex digits after
// #. Range breaches give VALIDATION_ERROR; wrong JSON types, a level past 32 bits treated as a
// range breach, and completed set to true give INVALID_REQUEST where listed.
INSTANTIATE_TEST_SUITE_P(
    Rows, TaskValidationTest,
    ::testing::Values(
        InvalidInput{"create_name_200_characters", "POST", json{{"name", repeat("字", 200)}}, 201, ""},
        InvalidInput{"create_name_201_characters", "POST", json{{"name", repeat("字", 201)}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_content_5001", "POST", json{{"name", "n"}, {"content", repeat("a", 5001)}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_100_steps", "POST", json{{"name", "n"}, {"subtasks", steps(100)}}, 201, ""},
        InvalidInput{"create_101_steps", "POST", json{{"name", "n"}, {"subtasks", steps(101)}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_step_501", "POST", json{{"name", "n"}, {"subtasks", steps(1, repeat("步", 501))}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_level_6", "POST", json{{"name", "n"}, {"level", 6}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_level_huge", "POST", json{{"name", "n"}, {"level", 4294967296LL}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_status_2", "POST", json{{"name", "n"}, {"status", 2}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_colour_word", "POST", json{{"name", "n"}, {"color", "red"}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_colour_short", "POST", json{{"name", "n"}, {"color", "#12345"}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_colour_not_hex", "POST", json{{"name", "n"}, {"color", "#GG0000"}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"create_name_number", "POST", json{{"name", 5}}, 400, "INVALID_REQUEST"},
        InvalidInput{"create_level_text", "POST", json{{"name", "n"}, {"level", "3"}}, 400, "INVALID_REQUEST"},
        InvalidInput{"create_level_fraction", "POST", json{{"name", "n"}, {"level", 2.5}}, 400, "INVALID_REQUEST"},
        InvalidInput{"create_steps_text", "POST", json{{"name", "n"}, {"subtasks", "a"}}, 400, "INVALID_REQUEST"},
        InvalidInput{"create_step_number", "POST", json{{"name", "n"}, {"subtasks", {1}}}, 400, "INVALID_REQUEST"},
        InvalidInput{"create_item_text", "POST", json("n"), 400, "INVALID_REQUEST"},
        InvalidInput{"change_name_201", "PATCH", json{{"name", repeat("a", 201)}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"change_level_minus_1", "PATCH", json{{"level", -1}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"change_status_minus_1", "PATCH", json{{"status", -1}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"change_101_steps", "PATCH", json{{"subtasks", steps(101)}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"change_colour", "PATCH", json{{"color", "#1234567"}}, 400, "VALIDATION_ERROR"},
        InvalidInput{"change_daily_text", "PATCH", json{{"daily", "yes"}}, 400, "INVALID_REQUEST"},
        InvalidInput{"change_completed_true", "PATCH", json{{"completed", true}}, 400, "INVALID_REQUEST"},
        InvalidInput{"change_step_id_text", "PATCH", json{{"subtasks", {json{{"id", "1"}, {"content", "x"}}}}}, 400, "INVALID_REQUEST"},
        InvalidInput{"change_step_flag_number", "PATCH", json{{"subtasks", {json{{"content", "x"}, {"isComplete", 1}}}}}, 400, "INVALID_REQUEST"},
        InvalidInput{"change_body_array", "PATCH", json::array(), 400, "INVALID_REQUEST"}),
    [](const auto& row) { return std::string(row.param.label); });

// A batch holds 1 to 50 items. An empty list and a body without items are both refused.
TEST(TaskCreationLimitTest, TakesAtMostFiftyTasksAndAtLeastOne) {
  TestServer server;
  auto api = server.signUp("batch");
  const auto create = [&](int count) {
    json items = json::array();
    for (int i = 0; i < count; ++i) {
      items.push_back(json{{"name", "t"}});
    }
    return api.post("/api/v2/tasks", json{{"items", items}});
  };
  EXPECT_EQ(create(50).status, 201);
  const auto tooMany = create(51);
  EXPECT_EQ(tooMany.status, 400);
  EXPECT_EQ(tooMany.errorCode(), "VALIDATION_ERROR");
  EXPECT_EQ(create(0).status, 400);
  EXPECT_EQ(api.post("/api/v2/tasks", json{{"name", "no items"}}).status, 400);
}

TEST(TaskReadTest, AnUnknownOrMalformedIdIsTaskNotFound) {
  TestServer server;
  auto api = server.signUp("reader");
  // Any id that does not name an existing task, including non-numbers and values past int64, gives
  // 404 TASK_NOT_FOUND rather than a 400.
  for (const std::string id : {"999", "0", "-1", "abc", "1.5", "99999999999999999999", "%20"}) {
    const auto answer = api.get("/api/v2/tasks/" + id);
    EXPECT_EQ(answer.status, 404) << id;
    EXPECT_EQ(answer.errorCode(), "TASK_NOT_FOUND") << id;
  }
}

TEST(TaskChangeTest, ChangesOnlyTheGivenFields) {
  TestServer server;
  auto api = server.signUp("changer");
  const auto id = createTask(api, json{{"name", "旧名"}, {"content", "旧内容"}, {"color", "#FF0000"}, {"level", 2}});
  const std::string path = std::string("/api/v2/tasks/") + std::to_string(id);

  // A null level counts as absent and leaves level 2 in place; fields not sent keep their values.
  const auto renamed = api.patch(path, json{{"name", "新名"}, {"level", nullptr}});
  ASSERT_EQ(renamed.status, 200) << renamed.text;
  EXPECT_EQ(renamed.body["name"], "新名");
  EXPECT_EQ(renamed.body["content"], "旧内容");
  EXPECT_EQ(renamed.body["color"], "#FFFF0000");
  EXPECT_EQ(renamed.body["level"], 2);

  // Empty content is stored as sent, level 0 is a real value, and daily in the request appears as
  // isDaily in the answer.
  const auto changed = api.patch(path, json{{"content", ""}, {"status", 1}, {"level", 0}, {"color", "#00112233"}, {"daily", true}});
  ASSERT_EQ(changed.status, 200) << changed.text;
  EXPECT_EQ(changed.body["content"], "");
  EXPECT_EQ(changed.body["status"], 1);
  EXPECT_EQ(changed.body["level"], 0);
  EXPECT_EQ(changed.body["color"], "#00112233");
  EXPECT_EQ(changed.body["isDaily"], true);
  EXPECT_EQ(api.get(path).body, changed.body);
}

TEST(TaskChangeTest, AStepListReplacesTheStepsKeepingOnlyTheTasksOwnIds) {
  TestServer server;
  auto api = server.signUp("stepper");
  auto other = server.signUp("stranger");
  const auto otherTask = other.post("/api/v2/tasks", json{{"items", {json{{"name", "x"}, {"subtasks", steps(1)}}}}});
  const auto foreignStep = otherTask.body["items"][0]["subtasks"][0]["id"].get<std::int64_t>();

  const auto created = api.post("/api/v2/tasks", json{{"items", {json{{"name", "t"}, {"subtasks", steps(3)}}}}});
  const auto& original = created.body["items"][0]["subtasks"];
  const auto id = created.body["items"][0]["id"].get<std::int64_t>();
  const auto a = original[0]["id"].get<std::int64_t>();
  const auto c = original[2]["id"].get<std::int64_t>();

  // The ids decide which existing steps survive. An own id keeps its step even when moved, while a
  // repeated id, another account's step id and an unknown id each get a fresh step. The list order
  // becomes the new step order, and the middle step, left out, is gone.
  const auto replaced = api.patch(
      std::string("/api/v2/tasks/") + std::to_string(id),
      json{{"subtasks",
            {json{{"id", c}, {"content", "third first"}, {"isComplete", true}}, json{{"content", "brand new"}},
             json{{"id", a}, {"content", "first again"}}, json{{"id", a}, {"content", "duplicate id"}},
             json{{"id", foreignStep}, {"content", "someone else's id"}}, json{{"id", 987654}, {"content", "unknown id"}}}}});
  ASSERT_EQ(replaced.status, 200) << replaced.text;
  const auto& result = replaced.body["subtasks"];
  ASSERT_EQ(result.size(), 6U);
  EXPECT_EQ(result[0]["id"], c);
  EXPECT_EQ(result[0]["content"], "third first");
  EXPECT_EQ(result[0]["isComplete"], true);
  EXPECT_EQ(result[2]["id"], a);
  std::vector<std::int64_t> ids;
  for (const auto& step : result) {
    ids.push_back(step["id"].get<std::int64_t>());
  }
  for (const std::size_t fresh : {1U, 3U, 4U, 5U}) {
    EXPECT_NE(ids[fresh], a);
    EXPECT_NE(ids[fresh], c);
    EXPECT_NE(ids[fresh], foreignStep);
    EXPECT_NE(ids[fresh], 987654);
  }
  std::sort(ids.begin(), ids.end());
  // Sorting and then adjacent_find confirms that no id appears twice.
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique";
  // The other user's step is untouched.
  EXPECT_EQ(other.get(std::string("/api/v2/tasks/") + std::to_string(otherTask.body["items"][0]["id"].get<std::int64_t>()))
                .body["subtasks"][0]["id"],
            foreignStep);

  const auto emptied = api.patch(std::string("/api/v2/tasks/") + std::to_string(id), json{{"subtasks", json::array()}});
  EXPECT_TRUE(emptied.body["subtasks"].empty());
}

struct LevelPoints {
  // Null means level is not sent. step and task are the expected points for each completion.
  json level;
  int step;
  int task;
};

class CompletionPointsTest : public ::testing::TestWithParam<LevelPoints> {};

TEST_P(CompletionPointsTest, StepsEarnOnePlusLevelAndTasksFivePlusTwiceTheLevel) {
  const auto& row = GetParam();
  TestServer server;
  auto api = server.signUp("earner");
  json item{{"name", "t"}, {"subtasks", steps(3)}};
  if (!row.level.is_null()) {
    item["level"] = row.level;
  }
  const auto created = api.post("/api/v2/tasks", json{{"items", {item}}});
  const auto id = created.body["items"][0]["id"].get<std::int64_t>();
  // The starting balance already includes the creation bonus.
  const auto startPoints = created.body["points"].get<int>();
  const auto& stepList = created.body["items"][0]["subtasks"];
  const std::string base = std::string("/api/v2/tasks/") + std::to_string(id);

  // Two of three steps, then the task: the open third step earns nothing.
  int expected = startPoints;
  for (int i = 0; i < 2; ++i) {
    const auto answer = api.postEmpty(base + "/subtasks/" + std::to_string(stepList[i]["id"].get<std::int64_t>()) + "/complete");
    ASSERT_EQ(answer.status, 200) << answer.text;
    expected += row.step;
    EXPECT_EQ(answer.body["pointsDelta"], row.step);
    EXPECT_EQ(answer.body["points"], expected);
    // Each completion answers one breakdown entry with its reason.
    EXPECT_EQ(answer.body["breakdown"], json::array({json{{"delta", row.step}, {"reason", "subtask"}}}));
    EXPECT_TRUE(answer.body["task"]["completedAt"].is_null());
    EXPECT_EQ(answer.body["task"]["subtasks"][i]["isComplete"], true);
  }
  const auto done = api.postEmpty(base + "/complete");
  ASSERT_EQ(done.status, 200) << done.text;
  expected += row.task;
  EXPECT_EQ(done.body["pointsDelta"], row.task);
  EXPECT_EQ(done.body["points"], expected);
  EXPECT_EQ(done.body["breakdown"], json::array({json{{"delta", row.task}, {"reason", "task"}}}));
  // Completing the task also marks its remaining open step complete.
  EXPECT_EQ(done.body["task"]["completedAt"], "2024-03-09T04:00:00.000Z");
  for (const auto& step : done.body["task"]["subtasks"]) {
    EXPECT_EQ(step["isComplete"], true);
  }
  // The account bundle counts the same balance in hundredths.
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["points"], expected * 100);
}

// A missing level earns like level 1: a step gives 1 + 1 = 2 and the task 5 + 2 = 7. Level 3 gives
// 4 and 5 + 6 = 11.
INSTANTIATE_TEST_SUITE_P(Levels, CompletionPointsTest,
                         ::testing::Values(LevelPoints{nullptr, 2, 7}, LevelPoints{0, 1, 5}, LevelPoints{1, 2, 7},
                                           LevelPoints{3, 4, 11}, LevelPoints{5, 6, 15}));

TEST(CompletionTest, TheLastOpenStepLeavesTheTaskOpenAndSecondCompletionsAreRefused) {
  TestServer server;
  auto api = server.signUp("finisher");
  const auto created = api.post("/api/v2/tasks", json{{"items", {json{{"name", "t"}, {"level", 1}, {"subtasks", steps(1)}}}}});
  const auto id = std::to_string(created.body["items"][0]["id"].get<std::int64_t>());
  const auto step = std::to_string(created.body["items"][0]["subtasks"][0]["id"].get<std::int64_t>());

  const auto last = api.postEmpty("/api/v2/tasks/" + id + "/subtasks/" + step + "/complete");
  ASSERT_EQ(last.status, 200);
  // Finishing the last open step does not complete the task.
  EXPECT_TRUE(last.body["task"]["completedAt"].is_null());
  EXPECT_EQ(last.body["breakdown"].size(), 1U);

  const auto again = api.postEmpty("/api/v2/tasks/" + id + "/subtasks/" + step + "/complete");
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.errorCode(), "SUBTASK_ALREADY_COMPLETED");

  ASSERT_EQ(api.postEmpty("/api/v2/tasks/" + id + "/complete").status, 200);
  const auto twice = api.postEmpty("/api/v2/tasks/" + id + "/complete");
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(twice.errorCode(), "TASK_ALREADY_COMPLETED");
  // The balance after both completions; none of the refusals below may change it.
  const auto pointsAfter = wholePoints(api);

  const auto missingStep = api.postEmpty("/api/v2/tasks/" + id + "/subtasks/424242/complete");
  EXPECT_EQ(missingStep.status, 404);
  EXPECT_EQ(missingStep.errorCode(), "SUBTASK_NOT_FOUND");
  EXPECT_EQ(api.postEmpty("/api/v2/tasks/424242/complete").errorCode(), "TASK_NOT_FOUND");
  EXPECT_EQ(wholePoints(api), pointsAfter) << "refusals earn nothing";

  // Reopening makes it completable again.
  const auto reopened = api.patch("/api/v2/tasks/" + id, json{{"completed", false}});
  ASSERT_EQ(reopened.status, 200);
  EXPECT_TRUE(reopened.body["completedAt"].is_null());
  EXPECT_EQ(api.postEmpty("/api/v2/tasks/" + id + "/complete").status, 200);
}

// Fires the same request from several threads at once; gives the statuses.
std::vector<int> concurrently(TestServer& server, const std::string& token, const std::string& path, int threads) {
  // Each thread makes its own Api before the barrier, so only the requests race. Each writes only
  // its own slot of statuses, so no lock is needed.
  std::vector<int> statuses(static_cast<std::size_t>(threads));
  std::barrier start(threads);
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back([&, i] {
      auto api = server.as(token);
      start.arrive_and_wait();
      statuses[static_cast<std::size_t>(i)] = api.postEmpty(path).status;
    });
  }
  for (auto& worker : workers) {
    worker.join();
  }
  return statuses;
}

TEST(ConcurrentCompletionTest, ExactlyOneOfSimultaneousCompletionsWins) {
  TestServer server;
  auto api = server.signUp("racer");
  const auto created = api.post("/api/v2/tasks", json{{"items", {json{{"name", "t"}, {"level", 2}, {"subtasks", steps(1)}}}}});
  const auto id = std::to_string(created.body["items"][0]["id"].get<std::int64_t>());
  const auto step = std::to_string(created.body["items"][0]["subtasks"][0]["id"].get<std::int64_t>());
  const auto before = wholePoints(api);

  for (const auto& path : {"/api/v2/tasks/" + id + "/subtasks/" + step + "/complete", "/api/v2/tasks/" + id + "/complete"}) {
    // Of 8 simultaneous requests exactly one must succeed and the other seven get 409, first for
    // the step and then for the task.
    const auto statuses = concurrently(server, api.token(), path, 8);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1) << path;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 7) << path;
  }
  // At level 2 the step pays 1 + 2 = 3 and the task 5 + 2 × 2 = 9, each exactly once.
  EXPECT_EQ(wholePoints(api), before + 3 + 9);
}

TEST(IsolationTest, AnotherUsersTasksStepsAndRewardsAreNotFound) {
  TestServer server;
  auto alice = server.signUp("alice");
  auto bob = server.signUp("bob");
  const auto created = alice.post("/api/v2/tasks", json{{"items", {json{{"name", "secret plan"}, {"subtasks", steps(1)}}}}});
  const auto id = std::to_string(created.body["items"][0]["id"].get<std::int64_t>());
  const auto step = std::to_string(created.body["items"][0]["subtasks"][0]["id"].get<std::int64_t>());
  alice.post("/Reward/pool", json{{"rewards", {"奶茶"}}});
  alice.post("/Reward/points", json(1000));
  alice.patch("/api/v2/me", json{{"drawCost", 1}});
  const auto item = std::to_string(alice.postEmpty("/api/v2/rewards/draw").body["item"]["id"].get<std::int64_t>());
  const auto aliceView = alice.get("/api/v2/tasks/" + id);

  struct Probe {
    std::string method;
    std::string path;
    std::string body;
    std::string code;
  };
  // The second account uses the owner's ids in each probe. Every probe must answer 404 with the
  // same code an unknown id would get.
  const std::vector<Probe> probes{
      {"GET", "/api/v2/tasks/" + id, "", "TASK_NOT_FOUND"},
      {"PATCH", "/api/v2/tasks/" + id, R"({"name":"mine now"})", "TASK_NOT_FOUND"},
      {"POST", "/api/v2/tasks/" + id + "/complete", "", "TASK_NOT_FOUND"},
      {"POST", "/api/v2/tasks/" + id + "/subtasks/" + step + "/complete", "", "TASK_NOT_FOUND"},
      {"POST", "/FocusItem/setfocus", id, "TASK_NOT_FOUND"},
      {"DELETE", "/FocusItem/" + id, "", "TASK_NOT_FOUND"},
      {"DELETE", "/Reward/" + item, "", "REWARD_NOT_FOUND"},
  };
  for (const auto& probe : probes) {
    const auto answer = bob.send(probe.method, probe.path, probe.body);
    EXPECT_EQ(answer.status, 404) << probe.method << " " << probe.path << ": " << answer.text;
    EXPECT_EQ(answer.errorCode(), probe.code) << probe.path;
  }
  // updateindex with a foreign id answers 204, and the owner's view checked below shows that
  // nothing moved.
  EXPECT_EQ(bob.put("/FocusItem/updateindex", json{{id, 999}}).status, 204);

  EXPECT_EQ(alice.get("/api/v2/tasks/" + id).body, aliceView.body) << "nothing of alice's changed";
  const auto bobBundle = bob.get("/FocusItem/getmydataV2?TodayStr=20240309");
  // The owner's task name must not appear anywhere in the other account's bundle.
  EXPECT_EQ(bobBundle.text.find("secret plan"), std::string::npos);
  EXPECT_TRUE(bobBundle.body["rewardItems"].empty());
  EXPECT_EQ(alice.get("/FocusItem/getmydataV2?TodayStr=20240309").body["rewardItems"].size(), 1U);
}

}  // namespace
}  // namespace tandrel::testing
