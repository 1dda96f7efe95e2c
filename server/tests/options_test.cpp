/*
 * Checks the command-line parser, the announcement-file reader and the server's check of its time
 * zone at start. The parser and the reader answer a std::variant that holds either the parsed
 * value or an error string, so the tests tell success from refusal with std::holds_alternative
 * rather than by catching exceptions. Only the time-zone test expects a throw, and it comes from
 * the TestServer constructor.
 */
#include "app/options.h"
#include "test_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tandrel::testing {
namespace {

// A thin wrapper so each test can pass a braced list. The list starts directly with flags, with no
// program name, as the defaults test shows by passing an empty list.
std::variant<app::CommandLine, std::string> parse(const std::vector<std::string_view>& arguments) {
  return app::parseCommandLine(arguments);
}

// With no arguments every option keeps its default: loopback on port 8787, a 25 ms stream delay,
// no seed and the interactive password cost.
TEST(CommandLineTest, DefaultsServeLoopbackWithTheShanghaiDay) {
  const auto parsed = parse({});
  ASSERT_TRUE(std::holds_alternative<app::CommandLine>(parsed));
  const auto& options = std::get<app::CommandLine>(parsed).options;
  EXPECT_EQ(options.host, "127.0.0.1");
  EXPECT_EQ(options.port, 8787);
  EXPECT_EQ(options.timeZone, "Asia/Shanghai");
  EXPECT_EQ(options.aiStreamDelayMs, 25);
  EXPECT_FALSE(options.seed);
  EXPECT_EQ(options.passwordCost.operations, domain::PasswordCost::interactive().operations);
}

TEST(CommandLineTest, ReadsEveryFlag) {
  // --test-password-hash takes no value and switches the cost to the minimal setting. The
  // bracketed form [::1]:9000 splits into host ::1, without the brackets, and port 9000.
  const auto parsed = parse({"--listen", "[::1]:9000", "--db", "/tmp/x.db", "--time-zone", "Europe/Berlin", "--app-version",
                             "1.10.3", "--announcement-file", "a.json", "--seed", "42", "--test-password-hash",
                             "--ai-stream-delay-ms", "0", "--threads", "16", "--access-log"});
  // If the parse fails, the streamed string is the parser's own error text, so the failure shows
  // why the flags were refused.
  ASSERT_TRUE(std::holds_alternative<app::CommandLine>(parsed)) << std::get<std::string>(parsed);
  const auto& line = std::get<app::CommandLine>(parsed);
  EXPECT_EQ(line.options.host, "::1");
  EXPECT_EQ(line.options.port, 9000);
  EXPECT_EQ(line.options.databasePath, "/tmp/x.db");
  EXPECT_EQ(line.options.timeZone, "Europe/Berlin");
  EXPECT_EQ(line.options.appVersion, "1.10.3");
  // The parser only records the announcement path; the file is read separately by
  // readAnnouncementFile.
  EXPECT_EQ(line.announcementFile, "a.json");
  EXPECT_EQ(line.options.seed, 42U);
  EXPECT_EQ(line.options.passwordCost.operations, domain::PasswordCost::minimal().operations);
  EXPECT_EQ(line.options.aiStreamDelayMs, 0);
  EXPECT_EQ(line.options.threads, 16);
  EXPECT_TRUE(line.options.accessLog);
}

TEST(CommandLineTest, RefusesBadValuesAndUnknownFlags) {
  // Each row must be refused: a listen value with no port, an empty host, a port above 65535 or a
  // negative port, a flag with no value, a bad seed, a version with a suffix, an empty part or no
  // text, a negative delay, a thread count of 2, an empty database path and an unknown flag.
  const std::vector<std::vector<std::string_view>> refused{
      {"--listen", "localhost"}, {"--listen", ":80"},      {"--listen", "h:99999"},      {"--listen", "h:-1"},
      {"--listen"},              {"--seed", "-3"},         {"--seed", "x"},              {"--app-version", "1.2-beta"},
      {"--app-version", "1..2"}, {"--app-version", ""},    {"--ai-stream-delay-ms", "-1"}, {"--threads", "2"},
      {"--db", ""},              {"--frobnicate", "1"},
  };
  for (const auto& arguments : refused) {
    // The message names the first argument, which is the flag of the row that got through.
    EXPECT_TRUE(std::holds_alternative<std::string>(parse(arguments))) << arguments.front();
  }
}

TEST(AnnouncementFileTest, ReadsTheAnnouncementOrExplainsWhatIsWrong) {
  TempDir folder;
  // Writes the text into the temporary folder and answers its path. The temporary ofstream is
  // closed at the end of its statement, so the file is complete before it is read. Reusing a name
  // overwrites the earlier file.
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder.path() / name) << text;
    return (folder.path() / name).string();
  };
  const auto good = app::readAnnouncementFile(write("good.json", R"({"id": 3, "title": "标题", "content": "内容"})"));
  ASSERT_TRUE(std::holds_alternative<domain::Announcement>(good));
  EXPECT_EQ(std::get<domain::Announcement>(good).id, 3);
  EXPECT_EQ(std::get<domain::Announcement>(good).title, "标题");
  EXPECT_EQ(std::get<domain::Announcement>(good).content, "内容");

  // Only the id is required: a file holding just an id still yields an announcement, with an empty
  // title.
  const auto bare = app::readAnnouncementFile(write("bare.json", R"({"id": 4})"));
  ASSERT_TRUE(std::holds_alternative<domain::Announcement>(bare));
  EXPECT_EQ(std::get<domain::Announcement>(bare).title, "");

  // Refused: a missing id, an id given as a string, a non-string title, a top-level array and
  // truncated JSON.
  for (const std::string text : {R"({"title": "x"})", R"({"id": "3"})", R"({"id": 3, "title": 5})", "[1]", "{"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(app::readAnnouncementFile(write("bad.json", text)))) << text;
  }
  // A path that does not exist is answered with an error string, not an exception.
  EXPECT_TRUE(std::holds_alternative<std::string>(app::readAnnouncementFile((folder.path() / "missing.json").string())));
}

TEST(ServerStartTest, RefusesAnUnknownTimeZone) {
  // An unknown zone name is not caught by the parser. It surfaces as std::runtime_error while the
  // TestServer is being built.
  EXPECT_THROW(TestServer([](app::ServerOptions& options) { options.timeZone = "Mars/Olympus"; }), std::runtime_error);
}

}  // namespace
}  // namespace tandrel::testing
