/*
 * Drives the account endpoints of a TestServer over HTTP: registration limits, duplicate names,
 * login tokens, lockout, token lifetime, bearer header parsing and the data a new account starts
 * with. The parameterized suites share one server per suite through AccountsTest, so each row must
 * register a name no other row uses. Tests that move the server clock or open its database file
 * build a TestServer of their own, so time and rows they change touch no other test. Storage
 * checks read the SQLite file directly rather than through the API.
 */
#include "test_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// Joins `times` copies of `piece`. With a one-character CJK piece, which is three UTF-8 bytes,
// repeat of 32 gives 32 characters but 96 bytes, so the rows below show the limits are counted in
// characters, not bytes.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// One server for the table rows: every row registers a name of its own.
class AccountsTest : public ::testing::Test {
 protected:
  // gtest calls this once per test suite, so RegistrationTest, UnauthorizedTest and AccountsTest
  // each get a fresh server that lives until that suite's last test; a name registered by one row
  // stays taken for later rows of the same suite.
  static void SetUpTestSuite() { server = new TestServer(); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static TestServer* server;
};
TestServer* AccountsTest::server = nullptr;

struct RegistrationCase {
  const char* label;
  json body;
  int status;
  const char* code;  // expected error code, or "" on success
};

class RegistrationTest : public AccountsTest, public ::testing::WithParamInterface<RegistrationCase> {};

// Each row posts anonymously and checks both the HTTP status and the error code, so a 400 of the
// wrong kind still fails.
TEST_P(RegistrationTest, AnswersWithTheExpectedStatus) {
  const auto& row = GetParam();
  auto api = server->anonymous();
  const auto answer = api.post("/Login/register", row.body);
  EXPECT_EQ(answer.status, row.status) << answer.text;
  EXPECT_EQ(answer.errorCode(), row.code) << answer.text;
}

// Rows pair each limit with its first failing value: a 32-character name passes and 33 fails, a
// 128-character password passes and 129 fails. A name of blanks, including the ideographic space
// U+3000, is refused, while a password of blanks is accepted, so only names are trimmed. Wrong
// JSON types and non-object bodies give INVALID_REQUEST rather than VALIDATION_ERROR. The last
// argument names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Rows, RegistrationTest,
    ::testing::Values(
        RegistrationCase{"plain", json{{"Username", "alice"}, {"Password", "pw"}}, 200, ""},
        RegistrationCase{"chinese_name_32_characters", json{{"Username", repeat("名", 32)}, {"Password", "pw"}}, 200, ""},
        RegistrationCase{"password_128_characters", json{{"Username", "long-pw"}, {"Password", repeat("密", 128)}}, 200, ""},
        RegistrationCase{"password_of_blanks", json{{"Username", "blank-pw"}, {"Password", "   "}}, 200, ""},
        RegistrationCase{"name_33_characters", json{{"Username", repeat("a", 33)}, {"Password", "pw"}}, 400, "VALIDATION_ERROR"},
        RegistrationCase{"blank_name", json{{"Username", " \u3000 "}, {"Password", "pw"}}, 400, "VALIDATION_ERROR"},
        RegistrationCase{"control_character", json{{"Username", "a\u0007b"}, {"Password", "pw"}}, 400, "VALIDATION_ERROR"},
        RegistrationCase{"c1_control_character", json{{"Username", "a\u0085b"}, {"Password", "pw"}}, 400, "VALIDATION_ERROR"},
        RegistrationCase{"empty_password", json{{"Username", "nopw"}, {"Password", ""}}, 400, "VALIDATION_ERROR"},
        RegistrationCase{"password_129_characters", json{{"Username", "pw129"}, {"Password", repeat("a", 129)}}, 400, "VALIDATION_ERROR"},
        RegistrationCase{"name_of_wrong_type", json{{"Username", 5}, {"Password", "pw"}}, 400, "INVALID_REQUEST"},
        RegistrationCase{"missing_password", json{{"Username", "carol"}}, 400, "INVALID_REQUEST"},
        RegistrationCase{"array_body", json::array({"dave", "pw"}), 400, "INVALID_REQUEST"}),
    [](const auto& row) { return std::string(row.param.label); });

// The name is trimmed before the uniqueness check. The 409 leaves the account untouched, which the
// two logins prove: the first password still works and the second does not.
TEST_F(AccountsTest, RefusesATakenNameAlsoWhenItDiffersOnlyInSurroundingBlanks) {
  auto api = server->anonymous();
  ASSERT_EQ(api.post("/Login/register", json{{"Username", "erin"}, {"Password", "one"}}).status, 200);
  const auto again = api.post("/Login/register", json{{"Username", "  erin "}, {"Password", "two"}});
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.errorCode(), "USERNAME_TAKEN");
  // The first password still holds.
  EXPECT_EQ(api.post("/login", json{{"Username", "erin"}, {"Password", "one"}}).status, 200);
  EXPECT_EQ(api.post("/login", json{{"Username", "erin"}, {"Password", "two"}}).status, 401);
}

// Login trims the name (" frank " signs in) but compares the password exactly. Two logins give two
// different tokens, and each one works as a bearer token.
TEST_F(AccountsTest, LoginGivesADistinctBearerTokenEachTimeAndRefusesWrongCredentials) {
  auto api = server->anonymous();
  ASSERT_EQ(api.post("/Login/register", json{{"Username", "frank"}, {"Password", "Pass word"}}).status, 200);
  const auto first = api.post("/login", json{{"Username", " frank "}, {"Password", "Pass word"}});
  const auto second = api.post("/login", json{{"Username", "frank"}, {"Password", "Pass word"}});
  ASSERT_EQ(first.status, 200);
  ASSERT_TRUE(first.body["token"].is_string());
  const auto token = first.body["token"].get<std::string>();
  // 256 bits in a 64-symbol alphabet need ceil(256 / 6) = 43 characters, hence the lower bound.
  EXPECT_GE(token.size(), 43U);  // 256 random bits
  EXPECT_NE(token, second.body["token"].get<std::string>());
  EXPECT_EQ(server->as(token).get("/api/v2/me").status, 200);

  // A wrong case, a trailing blank and an unknown name all get the same 401 and code, so an answer
  // never shows whether the name exists.
  for (const auto& body : {json{{"Username", "frank"}, {"Password", "pass word"}},
                           json{{"Username", "frank"}, {"Password", "Pass word "}},
                           json{{"Username", "nobody"}, {"Password", "Pass word"}}}) {
    const auto refused = api.post("/login", body);
    EXPECT_EQ(refused.status, 401) << body.dump();
    EXPECT_EQ(refused.errorCode(), "UNAUTHORIZED");
  }
}

// Collects answers from registration, login, the data bundle, a description update and the
// profile, then searches their raw text for the password, the hash scheme marker and a password
// key.
TEST_F(AccountsTest, NeitherThePasswordNorItsHashIsEverAnswered) {
  const std::string password = "hunter2-very-secret";
  auto anonymousApi = server->anonymous();
  const auto registered = anonymousApi.post("/Login/register", json{{"Username", "grace"}, {"Password", password}});
  const auto login = anonymousApi.post("/login", json{{"Username", "grace"}, {"Password", password}});
  auto api = server->as(login.body["token"].get<std::string>());
  const std::vector<Answer> answers{
      registered,
      login,
      api.get("/FocusItem/getmydataV2?TodayStr=20240309"),
      api.post("/Login/updateuserdescription", json("我")),
      api.get("/api/v2/me"),
  };
  for (const auto& answer : answers) {
    EXPECT_EQ(answer.text.find(password), std::string::npos) << answer.text;
    EXPECT_EQ(answer.text.find("argon2"), std::string::npos) << answer.text;
    EXPECT_EQ(answer.text.find("\"password\""), std::string::npos) << answer.text;
  }
}

// Reads one text column of the first row of `sql` straight from the database file.
std::string firstText(const std::filesystem::path& database, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::string text;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return text;
}

// The stored password hash must start with the argon2id prefix and must not hold the password. The
// token hash must be 64 characters, the hex length of a 32-byte SHA-256 digest, and must differ
// from the token the client holds.
TEST(AccountStorageTest, KeepsOnlyAnArgon2idHashOfThePasswordAndASha256HashOfTheToken) {
  TestServer server;
  auto api = server.signUp("heidi");
  const std::string hash = firstText(server.databasePath(), "SELECT password_hash FROM users");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0U) << hash;
  EXPECT_EQ(hash.find("secret"), std::string::npos);
  const std::string stored = firstText(server.databasePath(), "SELECT token_hash FROM sessions");
  EXPECT_EQ(stored.size(), 64U);
  EXPECT_NE(stored, api.token());
}

// Failures land at 0, 30, …, 270 s and the loop leaves the clock at 300 s. All ten are inside the
// window, so even the right password gets 429, and so does another wrong one.
TEST(LoginLockoutTest, TenFailuresWithinFifteenMinutesLockTheNameUntilTheWindowPasses) {
  TestServer server;
  server.signUp("ivan");
  auto api = server.anonymous();
  const json wrong{{"Username", "ivan"}, {"Password", "wrong"}};
  const json right{{"Username", "ivan"}, {"Password", "secret"}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(api.post("/login", wrong).status, 401) << i;
    server.clock().advance(std::chrono::seconds(30));
  }
  const auto locked = api.post("/login", right);
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.errorCode(), "TOO_MANY_ATTEMPTS");
  EXPECT_EQ(api.post("/login", wrong).status, 429);
  // Another name is not affected.
  server.signUp("judy");

  // The first failure leaves the window 15 minutes after it happened.
  server.clock().advance(std::chrono::minutes(15) - std::chrono::seconds(30 * 10) + std::chrono::seconds(1));
  // The clock now reads 15 min + 1 s, so the failure at 0 s has left the window, nine remain, and
  // login is allowed again.
  EXPECT_EQ(api.post("/login", right).status, 200);
  // A success forgets the earlier failures.
  EXPECT_EQ(api.post("/login", wrong).status, 401);
  // The success cleared the failures, so one new failure plus this login stay far below ten.
  EXPECT_EQ(api.post("/login", right).status, 200);
}

// Both tokens come from the same account. `used` is touched on day 20 and day 40; `idle` is never
// used after login. On day 40 idle has gone 40 days unused and fails. On day 70 used has gone
// exactly 30 days unused and also fails, so a gap of exactly 30 days already expires a token.
TEST(TokenLifetimeTest, ATokenLastsThirtyDaysFromItsLastUse) {
  TestServer server;
  auto used = server.signUp("kate");
  auto idle = server.as(
      server.anonymous().post("/login", json{{"Username", "kate"}, {"Password", "secret"}}).body["token"].get<std::string>());

  server.clock().advance(std::chrono::days(20));
  ASSERT_EQ(used.get("/api/v2/me").status, 200);
  server.clock().advance(std::chrono::days(20));
  EXPECT_EQ(used.get("/api/v2/me").status, 200) << "used 20 days ago";
  EXPECT_EQ(idle.get("/api/v2/me").status, 401) << "unused for 40 days";
  server.clock().advance(std::chrono::days(30));
  EXPECT_EQ(used.get("/api/v2/me").status, 401) << "unused for 30 days";
}

struct ProtectedEndpoint {
  const char* method;
  const char* path;
};

class UnauthorizedTest : public AccountsTest, public ::testing::WithParamInterface<ProtectedEndpoint> {};

// Each endpoint is called with no header, an unknown token and a 4000-character token, and always
// with the body "{}". Every call must get 401, not 404 or 400, so the token is checked before the
// ids in the path or the body are looked at.
TEST_P(UnauthorizedTest, EveryEndpointButSignInNeedsAValidBearerToken) {
  const auto& endpoint = GetParam();
  const std::string body = "{}";
  const std::vector<std::pair<std::string, std::string>> callers{
      {"no header", ""},
      {"unknown token", "not-a-token"},
      {"oversized token", std::string(4000, 'x')},
  };
  for (const auto& [label, token] : callers) {
    auto api = server->as(token);
    const auto answer = api.send(endpoint.method, endpoint.path, body);
    EXPECT_EQ(answer.status, 401) << label << ": " << answer.text;
    EXPECT_EQ(answer.errorCode(), "UNAUTHORIZED") << label;
  }
}

// Rows are named by index because the paths hold characters a gtest name cannot.
INSTANTIATE_TEST_SUITE_P(
    Endpoints, UnauthorizedTest,
    ::testing::Values(ProtectedEndpoint{"GET", "/FocusItem/getmydataV2?TodayStr=20240309"},
                      ProtectedEndpoint{"GET", "/FocusItem"}, ProtectedEndpoint{"POST", "/FocusItem/setfocus"},
                      ProtectedEndpoint{"PUT", "/FocusItem/updateindex"}, ProtectedEndpoint{"DELETE", "/FocusItem/1"},
                      ProtectedEndpoint{"POST", "/api/v2/tasks"}, ProtectedEndpoint{"GET", "/api/v2/tasks/1"},
                      ProtectedEndpoint{"PATCH", "/api/v2/tasks/1"}, ProtectedEndpoint{"POST", "/api/v2/tasks/1/complete"},
                      ProtectedEndpoint{"POST", "/api/v2/tasks/1/subtasks/1/complete"},
                      ProtectedEndpoint{"GET", "/api/v2/me"}, ProtectedEndpoint{"PATCH", "/api/v2/me"},
                      ProtectedEndpoint{"POST", "/api/v2/rewards/draw"}, ProtectedEndpoint{"POST", "/Reward/points"},
                      ProtectedEndpoint{"POST", "/Reward/pool"}, ProtectedEndpoint{"DELETE", "/Reward/1"},
                      ProtectedEndpoint{"POST", "/api/Tip"}, ProtectedEndpoint{"POST", "/Login/updateuserdescription"},
                      ProtectedEndpoint{"GET", "/api/v2/announcement"}, ProtectedEndpoint{"POST", "/api/v2/ai/emoji"}),
    [](const auto& row) { return std::to_string(row.index); });

// Sends the header through a plain httplib client so it arrives exactly as written. The scheme is
// matched without regard to case and blanks around the token are dropped, but another scheme, a
// bare token or "Bearer" with nothing after it is refused.
TEST(AuthorizationHeaderTest, AcceptsOnlyTheBearerScheme) {
  TestServer server;
  const auto token = server.signUp("leo").token();
  const std::vector<std::pair<std::string, int>> headers{
      {"Bearer " + token, 200}, {"bearer " + token, 200}, {"Bearer  " + token + " ", 200},
      {"Basic " + token, 401},  {token, 401},             {"Bearer", 401},
      {"Bearer ", 401},
  };
  for (const auto& [header, status] : headers) {
    httplib::Client client("127.0.0.1", server.port());
    const auto answer = client.Get("/api/v2/me", {{"Authorization", header}});
    // A client call that fails to connect returns an empty result, so stop before dereferencing
    // it.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << "'" << header << "'";
  }
}

// Checks the first bundle of a new account: the five welcome tasks in this order, all open (no
// completion time, status 0), no focused task (focusItemId -1), three tips with content and
// confirmation, no reward items, one empty pool, and a draw cost of 50 on the profile.
TEST(OnboardingTest, ANewAccountStartsWithFiveTasksThreeTipsAndNothingElse) {
  TestServer server;
  auto api = server.signUp("mia");
  const auto bundle = api.get("/FocusItem/getmydataV2?TodayStr=20240309");
  ASSERT_EQ(bundle.status, 200) << bundle.text;

  const std::vector<std::string> names{"👏 欢迎使用 Tandrel", "📌 点首页「一键启动」开始专注", "✅ 向右滑动任务可快速完成",
                                       "✋ 按右侧手柄拖动排序", "做完得分，去「奖励」抽自己设的奖"};
  const auto& items = bundle.body["items"];
  ASSERT_EQ(items.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(items[i]["name"], names[i]);
    EXPECT_TRUE(items[i]["completeTime"].is_null());
    EXPECT_EQ(items[i]["status"], 0);
  }

  const auto& user = bundle.body["user"];
  EXPECT_EQ(user["name"], "mia");
  EXPECT_EQ(user["points"], 0);
  EXPECT_EQ(user["focusItemId"], -1);
  ASSERT_EQ(user["tips"].size(), 3U);
  for (const auto& tip : user["tips"]) {
    EXPECT_FALSE(tip["content"].get<std::string>().empty());
    EXPECT_FALSE(tip["confirmation"].get<std::string>().empty());
  }
  EXPECT_TRUE(bundle.body["rewardItems"].empty());
  ASSERT_EQ(bundle.body["rewardPools"].size(), 1U);
  EXPECT_TRUE(bundle.body["rewardPools"][0]["rewards"].empty());
  EXPECT_EQ(api.get("/api/v2/me").body["drawCost"], 50);
}

}  // namespace
}  // namespace tandrel::testing
