/*
 * Tests the bonus-points endpoint, the reward pool, the draw cost and the draw itself. Balances
 * appear in two units: the bonus endpoint and the account bundle count hundredths of a point,
 * while draw answers and their error messages use whole points. The fund helper therefore loads
 * hundredths in chunks the bonus endpoint accepts, and draws then spend whole points from that
 * balance. The rarity tests fix how an item's level follows its share of the pool, and the
 * distribution test relies on the seed option making a server's draws repeatable.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// Names differ only by their number, so each entry holds exactly one share in count.
std::vector<std::string> distinctNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.push_back(std::string("奖励") + std::to_string(i));
  }
  return names;
}

// Gives the account `hundredths` of points through the bonus endpoint.
void fund(Api& api, int hundredths) {
  // The bonus endpoint takes 1 to 1000 hundredths per call, so larger amounts go in steps of 1000.
  // For example, 6050 becomes six posts of 1000 and one of 50. Zero or a negative amount posts
  // nothing.
  while (hundredths > 0) {
    const int step = std::min(hundredths, 1000);
    ASSERT_EQ(api.post("/Reward/points", json(step)).status, 200);
    hundredths -= step;
  }
}

TEST(BonusPointsTest, AddsOneToOneThousandHundredthsAndAnswersTheBalance) {
  TestServer server;
  auto api = server.signUp("wendy");
  const auto first = api.post("/Reward/points", json(1));
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body, json(1));
  const auto second = api.post("/Reward/points", json(1000));
  EXPECT_EQ(second.body, json(1001));
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["points"], 1001);

  // Each raw body must be refused: 0 or 1001 (just outside the range), a negative, a fraction, a
  // string, null, an object, an array, a boolean, the largest unsigned 64-bit value, an empty body
  // and two values.
  for (const std::string raw : {"0", "1001", "-5", "1.5", "\"5\"", "null", "{}", "[]", "true", "18446744073709551615",
                                "", "5 5"}) {
    const auto answer = api.post("/Reward/points", raw);
    EXPECT_EQ(answer.status, 400) << raw;
    EXPECT_FALSE(answer.errorCode().empty()) << raw;
  }
  // The refusals left the balance at 1 + 1000 hundredths.
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["points"], 1001);
}

TEST(PoolTest, ReplacesThePoolKeepingEntriesAsSentAndAnswersIt) {
  TestServer server;
  auto api = server.signUp("xena");
  // Duplicates, surrounding spaces and a 50-character entry are all kept exactly as sent.
  const json rewards{"喝杯奶茶", "看一集剧", "看一集剧", " 空格 ", std::string(50, 'x')};
  const auto saved = api.post("/Reward/pool", json{{"rewards", rewards}});
  ASSERT_EQ(saved.status, 200) << saved.text;
  EXPECT_EQ(saved.body["rewards"], rewards);
  EXPECT_TRUE(saved.body["id"].is_number_integer());
  // The pool's owner is the account id that /api/v2/me answers.
  EXPECT_EQ(saved.body["owner"], api.get("/api/v2/me").body["id"]);

  const auto emptied = api.post("/Reward/pool", json{{"rewards", json::array()}});
  EXPECT_EQ(emptied.body["rewards"], json::array());
  // Replacing the pool rewrites the same record, so its id stays the same.
  EXPECT_EQ(emptied.body["id"], saved.body["id"]);
  // A pool of 500 entries is accepted.
  EXPECT_EQ(api.post("/Reward/pool", json{{"rewards", distinctNames(500)}}).status, 200);
}

TEST(PoolTest, RefusesOversizedOrBlankEntriesAndWrongTypes) {
  TestServer server;
  auto api = server.signUp("yuri");
  // More than 500 entries, a blank or whitespace-only entry, or an entry over 50 characters gives
  // VALIDATION_ERROR. A wrong type or a missing rewards key gives INVALID_REQUEST.
  const std::vector<std::pair<json, const char*>> refused{
      {json{{"rewards", distinctNames(501)}}, "VALIDATION_ERROR"},
      {json{{"rewards", {"ok", "  "}}}, "VALIDATION_ERROR"},
      {json{{"rewards", {""}}}, "VALIDATION_ERROR"},
      {json{{"rewards", {std::string(51, 'x')}}}, "VALIDATION_ERROR"},
      {json{{"rewards", {"ok", 5}}}, "INVALID_REQUEST"},
      {json{{"rewards", "ok"}}, "INVALID_REQUEST"},
      {json{{"other", {"ok"}}}, "INVALID_REQUEST"},
      {json::array({"ok"}), "INVALID_REQUEST"},
  };
  for (const auto& [body, code] : refused) {
    const auto answer = api.post("/Reward/pool", body);
    EXPECT_EQ(answer.status, 400) << body.dump().substr(0, 80);
    EXPECT_EQ(answer.errorCode(), code) << body.dump().substr(0, 80);
  }
}

TEST(DrawCostTest, ReadsAndChangesTheCostWithinOneTo999) {
  TestServer server;
  auto api = server.signUp("zack");
  // A new account starts with a draw cost of 50.
  EXPECT_EQ(api.get("/api/v2/me").body["drawCost"], 50);
  for (const int cost : {1, 999, 7}) {
    const auto answer = api.patch("/api/v2/me", json{{"drawCost", cost}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["drawCost"], cost);
  }
  // Values outside 1 to 999, a string, a fraction, a missing key and a non-object body are all
  // refused, so the last accepted cost, 7, stays.
  for (const json& body : {json{{"drawCost", 0}}, json{{"drawCost", 1000}}, json{{"drawCost", "5"}}, json{{"drawCost", 2.5}},
                           json{{"other", 5}}, json(5)}) {
    EXPECT_EQ(api.patch("/api/v2/me", body).status, 400) << body;
  }
  EXPECT_EQ(api.get("/api/v2/me").body["drawCost"], 7);
}

TEST(DrawTest, RefusesAnEmptyPoolAndMissingPointsWithoutChangingAnything) {
  TestServer server;
  auto api = server.signUp("abby");
  fund(api, 995);  // 9.95 points
  api.patch("/api/v2/me", json{{"drawCost", 10}});

  // With no pool the draw answers POOL_EMPTY, even though 9.95 points would also fall short of the
  // cost of 10, so the pool is checked before the balance.
  const auto empty = api.postEmpty("/api/v2/rewards/draw");
  EXPECT_EQ(empty.status, 409);
  EXPECT_EQ(empty.errorCode(), "POOL_EMPTY");
  EXPECT_EQ(empty.errorMessage(), "奖池是空的，先添加奖励");

  api.post("/Reward/pool", json{{"rewards", {"奶茶"}}});
  const auto poor = api.postEmpty("/api/v2/rewards/draw");
  EXPECT_EQ(poor.status, 409);
  EXPECT_EQ(poor.errorCode(), "INSUFFICIENT_POINTS");
  // The shortfall is rounded up to whole points: 10 − 9.95 = 0.05, shown as 1.
  EXPECT_EQ(poor.errorMessage(), "积分不足，还差 1 分");

  api.patch("/api/v2/me", json{{"drawCost", 50}});
  // 50 − 9.95 = 40.05, shown as 41.
  EXPECT_EQ(api.postEmpty("/api/v2/rewards/draw").errorMessage(), "积分不足，还差 41 分");

  const auto bundle = api.get("/FocusItem/getmydataV2?TodayStr=20240309");
  // Neither refusal charged points or created a reward item.
  EXPECT_EQ(bundle.body["user"]["points"], 995);
  EXPECT_TRUE(bundle.body["rewardItems"].empty());
}

TEST(DrawTest, TakesTheCostAndStoresTheWonItem) {
  TestServer server;
  auto api = server.signUp("bea");
  // 60.50 points, enough for one draw at the default cost of 50.
  fund(api, 6050);
  api.post("/Reward/pool", json{{"rewards", {"奶茶", "奶茶", "电影"}}});
  const auto drawn = api.postEmpty("/api/v2/rewards/draw");
  ASSERT_EQ(drawn.status, 200) << drawn.text;
  // The draw answers whole points: 60.50 − 50 = 10.50, shown as 10. The bundle below keeps the
  // full 1050 hundredths.
  EXPECT_EQ(drawn.body["points"], 10);
  EXPECT_EQ(drawn.body["drawCost"], 50);
  const auto name = drawn.body["item"]["name"].get<std::string>();
  // The probability is the drawn name's share of the entries: the repeated name holds two of the
  // three.
  const double probability = name == "奶茶" ? 2.0 / 3.0 : 1.0 / 3.0;
  EXPECT_DOUBLE_EQ(drawn.body["probability"].get<double>(), probability);
  EXPECT_EQ(drawn.body["item"]["level"], 0) << "33 % and more is N";

  const auto bundle = api.get("/FocusItem/getmydataV2?TodayStr=20240309");
  EXPECT_EQ(bundle.body["user"]["points"], 1050);
  ASSERT_EQ(bundle.body["rewardItems"].size(), 1U);
  const auto& item = bundle.body["rewardItems"][0];
  EXPECT_EQ(item["id"], drawn.body["item"]["id"]);
  EXPECT_EQ(item["name"], name);
  EXPECT_EQ(item["level"], 0);
  EXPECT_EQ(item["owner"], bundle.body["user"]["id"]);

  const auto id = std::to_string(item["id"].get<std::int64_t>());
  // Deleting a won item answers 204 the first time and 404 after that. A non-numeric id also gives
  // REWARD_NOT_FOUND.
  EXPECT_EQ(api.del("/Reward/" + id).status, 204);
  EXPECT_EQ(api.del("/Reward/" + id).status, 404);
  EXPECT_EQ(api.del("/Reward/abc").errorCode(), "REWARD_NOT_FOUND");
  EXPECT_TRUE(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["rewardItems"].empty());
}

struct RarityCase {
  // The level the drawn item must carry for that pool.
  int poolSize;  // distinct names, each one share
  int level;
};

class DrawRarityTest : public ::testing::TestWithParam<RarityCase> {};

TEST_P(DrawRarityTest, TheItemLevelFollowsTheShareOfThePool) {
  const auto& row = GetParam();
  TestServer server;
  auto api = server.signUp("rarity");
  // A cost of 1 against 100 hundredths pays for exactly one draw.
  api.patch("/api/v2/me", json{{"drawCost", 1}});
  fund(api, 100);
  api.post("/Reward/pool", json{{"rewards", distinctNames(row.poolSize)}});
  const auto drawn = api.postEmpty("/api/v2/rewards/draw");
  ASSERT_EQ(drawn.status, 200);
  EXPECT_EQ(drawn.body["item"]["level"], row.level);
  EXPECT_DOUBLE_EQ(drawn.body["probability"].get<double>(), 1.0 / row.poolSize);
}

// One share in n: 1/21 < 5 % SP, 1/20 = 5 % SSR, 1/10 = 10 % SR, 1/7 ≈ 14.3 % SR, 1/6 ≈ 16.7 % R, 1/4 R, 1/3 N.
INSTANTIATE_TEST_SUITE_P(Shares, DrawRarityTest,
                         ::testing::Values(RarityCase{21, 4}, RarityCase{20, 3}, RarityCase{11, 3}, RarityCase{10, 2},
                                           RarityCase{7, 2}, RarityCase{6, 1}, RarityCase{4, 1}, RarityCase{3, 0},
                                           RarityCase{1, 0}));

// Draws `count` times from a pool of three "A" and one "B"; gives the wins by name.
std::map<std::string, int> drawMany(std::uint64_t seed, int count, std::vector<std::string>* order = nullptr) {
  // The seed goes into the server options, so two servers built with the same seed draw the same
  // sequence.
  TestServer server([seed](app::ServerOptions& options) { options.seed = seed; });
  auto api = server.signUp("gambler");
  api.patch("/api/v2/me", json{{"drawCost", 1}});
  // count × 100 hundredths pays for exactly count draws at cost 1, which the refusal after the
  // loop confirms.
  fund(api, count * 100);
  // A is three of the four entries, so each draw picks A with probability 0.75.
  api.post("/Reward/pool", json{{"rewards", {"A", "A", "B", "A"}}});
  std::map<std::string, int> wins;
  for (int i = 0; i < count; ++i) {
    const auto drawn = api.postEmpty("/api/v2/rewards/draw");
    EXPECT_EQ(drawn.status, 200);
    const auto name = drawn.body["item"]["name"].get<std::string>();
    ++wins[name];
    if (order) {
      order->push_back(name);
    }
  }
  EXPECT_EQ(api.postEmpty("/api/v2/rewards/draw").errorCode(), "INSUFFICIENT_POINTS") << "every draw was paid";
  return wins;
}

TEST(DrawDistributionTest, PicksEntriesUniformlyAndRepeatsWithTheSameSeed) {
  constexpr int kDraws = 600;
  std::vector<std::string> first;
  std::vector<std::string> second;
  const auto wins = drawMany(20240309, kDraws, &first);
  // The second run is shorter. std::equal compares its 40 draws with the first 40 of the longer
  // run.
  drawMany(20240309, 40, &second);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), first.begin())) << "same seed, same draws";

  // Expected 450 A and 150 B; a standard deviation is about 10.6, so 5 of them leave room only for a broken pick.
  const double deviation = std::sqrt(kDraws * 0.75 * 0.25);
  EXPECT_NEAR(wins.at("A"), kDraws * 0.75, 5 * deviation);
  // Only A and B exist, so their wins must add up to the number of draws.
  EXPECT_EQ(wins.at("A") + wins.at("B"), kDraws);
}

}  // namespace
}  // namespace tandrel::testing
