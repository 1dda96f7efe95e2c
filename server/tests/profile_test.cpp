/*
 * Exercises the per-user profile endpoints through a TestServer: the tip list, the description,
 * the announcement, the public version and health routes, and the token check on an AI route. Each
 * test signs up a user to get an Api tied to that user's token. It writes through one endpoint,
 * then reads back through the account bundle at the getmydataV2 route to see what was stored. The
 * refusal tests take a snapshot first and compare it afterwards, so a rejected request must leave
 * stored data unchanged.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// The pieces are often multi-byte characters. Here 200 three-byte characters are accepted while
// 201 ASCII letters are refused, so the limits count characters, not bytes.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

TEST(TipsTest, ReplacesTheWholeListAndAnswersIt) {
  TestServer server;
  auto api = server.signUp("cleo");
  // Null content and confirmation are accepted. The third tip sits exactly at the 200- and
  // 50-character limits.
  const json tips = json::array({json{{"content", "先做五分钟"}, {"confirmation", "好"}},
                                 json{{"content", nullptr}, {"confirmation", nullptr}},
                                 json{{"content", repeat("贴", 200)}, {"confirmation", repeat("确", 50)}}});
  const auto saved = api.post("/api/Tip", tips);
  ASSERT_EQ(saved.status, 200) << saved.text;
  // The answer echoes the saved list exactly, so nulls come back as null, not as empty strings.
  EXPECT_EQ(saved.body, tips);
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["tips"], tips);

  // An empty array leaves no tips, which shows that a post replaces the list rather than appending
  // to it.
  EXPECT_EQ(api.post("/api/Tip", json::array()).body, json::array());
  EXPECT_TRUE(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["tips"].empty());
}

TEST(TipsTest, RefusesTooManyOrTooLongTipsAndWrongTypes) {
  TestServer server;
  auto api = server.signUp("dora");
  // 51 tips is one more than the 50 a list may hold.
  json fiftyOne = json::array();
  for (int i = 0; i < 51; ++i) {
    fiftyOne.push_back(json{{"content", "t"}, {"confirmation", "c"}});
  }
  // Breaking a count or a length gives VALIDATION_ERROR. A wrong JSON type, or a bare object where
  // an array belongs, gives INVALID_REQUEST.
  const std::vector<std::pair<json, const char*>> refused{
      {fiftyOne, "VALIDATION_ERROR"},
      {json::array({json{{"content", repeat("a", 201)}, {"confirmation", "c"}}}), "VALIDATION_ERROR"},
      {json::array({json{{"content", "a"}, {"confirmation", repeat("c", 51)}}}), "VALIDATION_ERROR"},
      {json::array({json{{"content", 5}, {"confirmation", "c"}}}), "INVALID_REQUEST"},
      {json::array({"just text"}), "INVALID_REQUEST"},
      {json{{"content", "a"}, {"confirmation", "c"}}, "INVALID_REQUEST"},
  };
  const auto before = api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["tips"];
  for (const auto& [body, code] : refused) {
    const auto answer = api.post("/api/Tip", body);
    EXPECT_EQ(answer.status, 400) << body.dump().substr(0, 80);
    EXPECT_EQ(answer.errorCode(), code);
  }
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["tips"], before);
}

TEST(DescriptionTest, TakesAJsonStringAndAnswersTheUser) {
  TestServer server;
  auto api = server.signUp("eve");
  // The body is a JSON string literal, not an object. The answer is the whole user record, tips
  // included.
  const auto answer = api.post("/Login/updateuserdescription", json("喜欢早上写作"));
  ASSERT_EQ(answer.status, 200) << answer.text;
  EXPECT_EQ(answer.body["description"], "喜欢早上写作");
  EXPECT_EQ(answer.body["name"], "eve");
  EXPECT_TRUE(answer.body["tips"].is_array());
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["description"], "喜欢早上写作");

  EXPECT_EQ(api.post("/Login/updateuserdescription", json(repeat("述", 500))).status, 200);
  // Refused: 501 characters, an object wrapper, a bare number and unquoted text that is not JSON.
  for (const auto& raw : {json(repeat("a", 501)).dump(), std::string(R"({"description":"x"})"), std::string("5"),
                                std::string("plain text")}) {
    EXPECT_EQ(api.post("/Login/updateuserdescription", raw).status, 400) << raw.substr(0, 40);
  }
  // The refusals left the 500-character description from the accepted post in place.
  EXPECT_EQ(api.get("/FocusItem/getmydataV2?TodayStr=20240309").body["user"]["description"], repeat("述", 500));
}

TEST(AnnouncementTest, AnswersNullWithoutOneAndTheOperatorsAnnouncementWithOne) {
  {
    TestServer server;
    auto api = server.signUp("fay");
    const auto answer = api.get("/api/v2/announcement");
    ASSERT_EQ(answer.status, 200);
    // Without a configured announcement the field is present and null, not missing.
    EXPECT_EQ(answer.body, json({{"announcement", nullptr}}));
  }
  // The announcement comes only from the server options, which the constructor callback sets.
  TestServer server([](app::ServerOptions& options) {
    options.announcement = domain::Announcement{7, "维护通知", "今晚十点维护"};
  });
  auto api = server.signUp("gus");
  EXPECT_EQ(api.get("/api/v2/announcement").body,
            json({{"announcement", {{"id", 7}, {"title", "维护通知"}, {"content", "今晚十点维护"}}}}));
}

TEST(PublicEndpointsTest, TheVersionFileAndHealthCheckNeedNoToken) {
  TestServer server([](app::ServerOptions& options) { options.appVersion = "1.4.2"; });
  auto api = server.anonymous();
  const auto version = api.get("/app/version.txt");
  EXPECT_EQ(version.status, 200);
  // The version file is the configured version followed by a newline. Calling rfind at position 0
  // tests that the content type begins with text/plain.
  EXPECT_EQ(version.text, "1.4.2\n");
  EXPECT_EQ(version.contentType.rfind("text/plain", 0), 0U) << version.contentType;
  EXPECT_EQ(api.get("/healthz").status, 200);
}

TEST(AiRoutesTest, TheAiEndpointsKnowTheUserOfTheToken) {
  TestServer server;
  auto api = server.signUp("hana");
  const auto answer = api.post("/api/v2/ai/emoji", json{{"names", {"写周报"}}});
  EXPECT_EQ(answer.status, 200) << answer.text;
  EXPECT_TRUE(answer.body["text"].is_string());
  // server.as binds an Api to any token string; a token the server does not know gets 401.
  EXPECT_EQ(server.as("expired-or-forged").post("/api/v2/ai/emoji", json{{"names", {"写周报"}}}).status, 401);
}

}  // namespace
}  // namespace tandrel::testing
