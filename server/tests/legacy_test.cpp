/*
 * Drives a TestServer through its HTTP API to check the v1 routes: the daily bundle under
 * /FocusItem/getmydataV2, focus marking, reordering, deleting and the completed list. The v2
 * routes are used to set up and inspect tasks. The fake clock, which the tests set or advance,
 * decides which service day a completion falls on. The helpers below pull names, key sets or
 * single items out of the answered JSON.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// Bundle for 9 March 2024. The tests expect the clock to start at 04:00 UTC on that day.
const std::string kToday = "/FocusItem/getmydataV2?TodayStr=20240309";

std::vector<std::string> namesOf(const json& items) {
  std::vector<std::string> names;
  for (const auto& item : items) {
    names.push_back(item["name"].get<std::string>());
  }
  return names;
}

std::set<std::string> keysOf(const json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    keys.insert(key);
  }
  return keys;
}

// Gives JSON null when no item has the id, which the tests check with is_object or is_null.
json findById(const json& items, std::int64_t id) {
  for (const auto& item : items) {
    if (item["id"] == id) {
      return item;
    }
  }
  return nullptr;
}

TEST(BundleTest, AnswersTheV1FormsOfUserTasksRewardsAndTheServiceClock) {
  TestServer server;
  auto api = server.signUp("nina");
  const auto id = createTask(api, json{{"name", "带步骤"}, {"color", "#FFB8B2A7"}, {"subtasks", {json{{"content", "一"}}}}});
  api.post("/Reward/pool", json{{"rewards", {"奶茶", "电影"}}});
  const auto bundle = api.get(kToday);
  ASSERT_EQ(bundle.status, 200) << bundle.text;

  // Key sets are compared whole, so an added or missing field in the v1 form fails the test.
  EXPECT_EQ(keysOf(bundle.body), (std::set<std::string>{"user", "items", "rewardItems", "rewardPools", "time"}));
  EXPECT_EQ(bundle.body["time"], "2024-03-09T04:00:00.000Z");
  EXPECT_EQ(keysOf(bundle.body["user"]), (std::set<std::string>{"id", "name", "description", "createTime", "focusItemId",
                                                                  "lastFocusTime", "points", "tips"}));

  const auto task = findById(bundle.body["items"], id);
  ASSERT_TRUE(task.is_object());
  EXPECT_EQ(keysOf(task), (std::set<std::string>{"name", "id", "content", "level", "subtasks", "createTime", "completeTime",
                                                 "owner", "status", "index", "color", "startTime", "isDaily"}));
  // The colour sent as hex text is expected back as the decimal text of the same unsigned 32-bit
  // value.
  EXPECT_EQ(task["color"], std::to_string(0xFFB8B2A7U));
  // owner must equal the user id from the same bundle.
  EXPECT_EQ(task["owner"], bundle.body["user"]["id"]);
  EXPECT_EQ(task["createTime"], "2024-03-09T04:00:00.000Z");
  ASSERT_EQ(task["subtasks"].size(), 1U);
  EXPECT_EQ(keysOf(task["subtasks"][0]), (std::set<std::string>{"id", "content", "isComplete", "subtasks"}));
  EXPECT_TRUE(task["subtasks"][0]["subtasks"].is_array());

  const auto& pool = bundle.body["rewardPools"][0];
  EXPECT_EQ(pool["rewards"], json({"奶茶", "电影"}));
  EXPECT_EQ(pool["owner"], bundle.body["user"]["id"]);
  EXPECT_TRUE(pool["id"].is_number_integer());
}

TEST(BundleTest, ListsOpenTasksAndThoseCompletedThatServiceDayByIndexDescending) {
  TestServer server;
  auto api = server.signUp("oscar");
  const auto early = createTask(api, json{{"name", "done yesterday"}});
  const auto late = createTask(api, json{{"name", "done today"}});
  createTask(api, json{{"name", "open"}});
  // 23:50 on the 8th in Shanghai, then 00:10 on the 9th.
  server.clock().set(FakeClock::utc(2024, 3, 8, 15, 50));
  ASSERT_EQ(api.postEmpty(std::string("/api/v2/tasks/") + std::to_string(early) + "/complete").status, 200);
  server.clock().set(FakeClock::utc(2024, 3, 8, 16, 10));
  ASSERT_EQ(api.postEmpty(std::string("/api/v2/tasks/") + std::to_string(late) + "/complete").status, 200);
  // Giving the task done today index 100 puts it first, because the bundle lists by index
  // descending.
  api.put("/FocusItem/updateindex", json{{std::to_string(late), 100}});

  const auto today = api.get(kToday);
  const auto names = namesOf(today.body["items"]);
  ASSERT_GE(names.size(), 2U);
  EXPECT_EQ(names[0], "done today");
  EXPECT_EQ(names[1], "open");
  // That task was completed at 23:50 on the 8th local time, so it belongs to the bundle for the
  // 8th, not today's.
  EXPECT_EQ(std::count(names.begin(), names.end(), "done yesterday"), 0);
  // Starting from INT64_MAX, each index must be no larger than the one before it.
  std::int64_t previous = INT64_MAX;
  for (const auto& item : today.body["items"]) {
    EXPECT_LE(item["index"].get<std::int64_t>(), previous);
    previous = item["index"].get<std::int64_t>();
  }

  const auto yesterday = namesOf(api.get("/FocusItem/getmydataV2?TodayStr=20240308").body["items"]);
  EXPECT_EQ(std::count(yesterday.begin(), yesterday.end(), "done yesterday"), 1);
  EXPECT_EQ(std::count(yesterday.begin(), yesterday.end(), "done today"), 0);
}

TEST(BundleTest, DayBoundariesFollowTheConfiguredTimeZone) {
  // The callback sets the server's time zone option to New York, in place of the zone the other
  // tests use.
  TestServer server([](app::ServerOptions& options) { options.timeZone = "America/New_York"; });
  auto api = server.signUp("pat");
  const auto id = createTask(api, json{{"name", "late evening"}});
  // 23:30 on the 9th in New York (UTC-5 before the switch to summer time).
  server.clock().set(FakeClock::utc(2024, 3, 10, 4, 30));
  ASSERT_EQ(api.postEmpty(std::string("/api/v2/tasks/") + std::to_string(id) + "/complete").status, 200);
  const auto sameDay = namesOf(api.get(kToday).body["items"]);
  EXPECT_EQ(std::count(sameDay.begin(), sameDay.end(), "late evening"), 1);
  // The completion falls on the 9th locally even though its UTC date is the 10th, so the bundle
  // for 20240310 leaves it out.
  const auto nextDay = namesOf(api.get("/FocusItem/getmydataV2?TodayStr=20240310").body["items"]);
  EXPECT_EQ(std::count(nextDay.begin(), nextDay.end(), "late evening"), 0);
}

TEST(BundleTest, RefusesATodayKeyThatIsNotADate) {
  TestServer server;
  auto api = server.signUp("quinn");
  // Every key must get INVALID_REQUEST: wrong lengths, impossible dates, year 0, separators,
  // letters, percent-encoded NULs and full-width digits.
  for (const std::string key : {"", "2024039", "202403091", "20240230", "20241301", "20240300", "00000101", "2024-3-9",
                                "abcdefgh", "%00%00%00%00%00%00%00%00", "２０２４０３０９"}) {
    const auto answer = api.get("/FocusItem/getmydataV2?TodayStr=" + key);
    EXPECT_EQ(answer.status, 400) << key;
    EXPECT_EQ(answer.errorCode(), "INVALID_REQUEST") << key;
  }
  // A missing TodayStr is refused too, while the leap day 29 February 2024 is accepted.
  EXPECT_EQ(api.get("/FocusItem/getmydataV2").status, 400);
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240229").status, 200);
}

TEST(DailyTaskTest, ADailyTaskCompletedOnAnEarlierDayComesBackOpenWithItsStepsOpen) {
  TestServer server;
  auto api = server.signUp("rita");
  // The v2 create route takes a batch under items and answers the created tasks with their step
  // ids.
  const auto created = api.post(
      "/api/v2/tasks", json{{"items", {json{{"name", "每天跑步"}, {"daily", true}, {"subtasks", {json{{"content", "热身"}}, json{{"content", "跑"}}}}}}}});
  const auto id = created.body["items"][0]["id"].get<std::int64_t>();
  const auto step = created.body["items"][0]["subtasks"][0]["id"].get<std::int64_t>();
  const auto plain = createTask(api, json{{"name", "一次性"}});
  const std::string path = std::string("/api/v2/tasks/") + std::to_string(id);
  // Setting status 1 and completing one step gives the reopening state to reset.
  api.patch(path, json{{"status", 1}});
  api.postEmpty(path + "/subtasks/" + std::to_string(step) + "/complete");
  ASSERT_EQ(api.postEmpty(path + "/complete").status, 200);
  ASSERT_EQ(api.postEmpty(std::string("/api/v2/tasks/") + std::to_string(plain) + "/complete").status, 200);

  // Same day: still completed and listed.
  const auto sameDay = findById(api.get(kToday).body["items"], id);
  ASSERT_TRUE(sameDay.is_object());
  EXPECT_FALSE(sameDay["completeTime"].is_null());

  // Advancing one day moves the clock into service day 20240310.
  server.clock().advance(std::chrono::days(1));
  const auto nextDay = api.get("/FocusItem/getmydataV2?TodayStr=20240310");
  const auto reopened = findById(nextDay.body["items"], id);
  ASSERT_TRUE(reopened.is_object()) << nextDay.text;
  EXPECT_TRUE(reopened["completeTime"].is_null());
  EXPECT_EQ(reopened["status"], 0);
  for (const auto& each : reopened["subtasks"]) {
    EXPECT_EQ(each["isComplete"], false);
  }
  EXPECT_EQ(reopened["subtasks"][0]["id"], step) << "steps keep their ids";
  EXPECT_TRUE(findById(nextDay.body["items"], plain).is_null()) << "only daily tasks come back";
  // It can be completed again, for points again.
  const auto again = api.postEmpty(path + "/complete");
  EXPECT_EQ(again.status, 200);
  // 7 is the task score for level 1, which applies when no level was given.
  EXPECT_EQ(again.body["pointsDelta"], 7);
}

TEST(FocusTest, SetsAndClearsTheFocusTaskAndStartsItOnce) {
  TestServer server;
  auto api = server.signUp("sam");
  const auto id = createTask(api, json{{"name", "专注"}});
  const std::string task = std::string("/api/v2/tasks/") + std::to_string(id);

  // setfocus takes a bare JSON number as its body.
  ASSERT_EQ(api.post("/FocusItem/setfocus", json(id)).status, 200);
  auto bundle = api.get(kToday);
  EXPECT_EQ(bundle.body["user"]["focusItemId"], id);
  // Focusing records the time on the user as lastFocusTime and on the task as startedAt.
  EXPECT_EQ(bundle.body["user"]["lastFocusTime"], "2024-03-09T04:00:00.000Z");
  EXPECT_EQ(api.get(task).body["startedAt"], "2024-03-09T04:00:00.000Z");

  server.clock().advance(std::chrono::hours(1));
  ASSERT_EQ(api.post("/FocusItem/setfocus", json(id)).status, 200);
  EXPECT_EQ(api.get(task).body["startedAt"], "2024-03-09T04:00:00.000Z") << "first start is kept";

  // -1 clears the mark, and the bundle then reports -1 as the focus id.
  ASSERT_EQ(api.post("/FocusItem/setfocus", json(-1)).status, 200);
  EXPECT_EQ(api.get(kToday).body["user"]["focusItemId"], -1);

  // Unknown ids, 0 and negative ids other than -1 all answer 404.
  for (const json& body : {json(424242), json(0), json(-7)}) {
    const auto answer = api.post("/FocusItem/setfocus", body);
    EXPECT_EQ(answer.status, 404) << body;
    EXPECT_EQ(answer.errorCode(), "TASK_NOT_FOUND");
  }
  // A string, a fraction, null, an object and a number too large for a double are refused as
  // malformed with 400.
  for (const std::string raw : {"\"12\"", "1.5", "null", "{}", "1e400"}) {
    EXPECT_EQ(api.post("/FocusItem/setfocus", raw).status, 400) << raw;
  }

  // Completing or deleting the focus task clears the mark.
  api.post("/FocusItem/setfocus", json(id));
  api.postEmpty(task + "/complete");
  EXPECT_EQ(api.get(kToday).body["user"]["focusItemId"], -1);
  const auto other = createTask(api, json{{"name", "另一个"}});
  api.post("/FocusItem/setfocus", json(other));
  EXPECT_EQ(api.del(std::string("/FocusItem/") + std::to_string(other)).status, 204);
  EXPECT_EQ(api.get(kToday).body["user"]["focusItemId"], -1);
}

TEST(OrderTest, TakesNewPositionsForOwnTasksAndIgnoresOtherIds) {
  TestServer server;
  auto api = server.signUp("tom");
  const auto a = createTask(api, json{{"name", "a"}});
  const auto b = createTask(api, json{{"name", "b"}});
  // Keys are task ids written as strings. Unknown ids, non-numbers and negative keys are skipped
  // without failing the request, and negative positions are stored as given.
  const auto answer = api.put("/FocusItem/updateindex",
                              json{{std::to_string(a), 50}, {std::to_string(b), -3}, {"999999", 7}, {"not-an-id", 1}, {"-4", 2}});
  EXPECT_EQ(answer.status, 204) << answer.text;
  EXPECT_TRUE(answer.text.empty());
  EXPECT_EQ(api.get(std::string("/api/v2/tasks/") + std::to_string(a)).body["sortIndex"], 50);
  EXPECT_EQ(api.get(std::string("/api/v2/tasks/") + std::to_string(b)).body["sortIndex"], -3);
  // a now has the highest sortIndex, 50, so it leads the bundle.
  EXPECT_EQ(namesOf(api.get(kToday).body["items"]).front(), "a");

  // Each value must be an integer that fits in 64 bits, and the body must be an object; anything
  // else gets 400.
  for (const std::string raw : {R"({"1": "5"})", R"({"1": 1.5})", "[1, 2]", "5", R"({"1": 99999999999999999999})"}) {
    const auto refused = api.send("PUT", "/FocusItem/updateindex", raw);
    EXPECT_EQ(refused.status, 400) << raw;
  }
}

TEST(DeleteTest, DeletesOnceThenAnswersNotFound) {
  TestServer server;
  auto api = server.signUp("uma");
  const auto id = createTask(api, json{{"name", "gone"}, {"subtasks", {json{{"content", "x"}}}}});
  // A successful delete answers 204 with an empty body.
  const auto first = api.del(std::string("/FocusItem/") + std::to_string(id));
  EXPECT_EQ(first.status, 204);
  EXPECT_TRUE(first.text.empty());
  EXPECT_EQ(api.del(std::string("/FocusItem/") + std::to_string(id)).status, 404);
  EXPECT_EQ(api.get(std::string("/api/v2/tasks/") + std::to_string(id)).status, 404);
  // Ids that are not numbers, not positive or too large all answer 404 rather than 400.
  for (const std::string text : {"abc", "-1", "0", "99999999999999999999"}) {
    EXPECT_EQ(api.del("/FocusItem/" + text).status, 404) << text;
  }
}

TEST(CompletedListTest, ListsEveryCompletedTaskNewestFirst) {
  TestServer server;
  auto api = server.signUp("vera");
  std::vector<std::int64_t> ids;
  for (const auto* name : {"first", "second", "third"}) {
    ids.push_back(createTask(api, json{{"name", name}}));
  }
  createTask(api, json{{"name", "still open"}});
  // Completions happen on days 1, 3 and 2, on the tasks named first, third and second. Listing
  // newest first therefore gives third, second, first.
  for (const auto day : {1, 3, 2}) {
    server.clock().set(FakeClock::utc(2024, 3, static_cast<unsigned>(day), 8));
    api.postEmpty(std::string("/api/v2/tasks/") + std::to_string(ids[static_cast<std::size_t>(day - 1)]) + "/complete");
  }
  const auto answer = api.get("/FocusItem");
  ASSERT_EQ(answer.status, 200);
  // The open task is absent, and the order follows completion time, not creation order or the
  // order of the calls.
  EXPECT_EQ(namesOf(answer.body), (std::vector<std::string>{"third", "second", "first"}));
  // The newest completion is 3 March at 08:00 UTC, the time the clock was set to for it.
  EXPECT_EQ(answer.body[0]["completeTime"], "2024-03-03T08:00:00.000Z");
}

}  // namespace
}  // namespace tandrel::testing
