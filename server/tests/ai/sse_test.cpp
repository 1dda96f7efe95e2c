#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "openai_provider.h"
#include "sse.h"
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

std::vector<std::string> splitLines(const std::vector<std::string_view>& chunks) {
  std::vector<std::string> lines;
  SseLineSplitter splitter([&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  for (const auto chunk : chunks) {
    splitter.feed(chunk);
  }
  splitter.finish();
  return lines;
}

// Every way of cutting the bytes in two (through the middle of "报" and of "\r\n" too) gives the same lines.
TEST(SseLineSplitter, GivesTheSameLinesWhereverTheBytesAreCut) {
  const std::string body = "data: {\"t\":\"写报告\"}\r\n\r\n: comment\rdata: [DONE]\nlast line";
  const std::vector<std::string> expected = {"data: {\"t\":\"写报告\"}", "", ": comment", "data: [DONE]",
                                             "last line"};
  for (std::size_t cut = 0; cut <= body.size(); ++cut) {
    const std::string_view whole(body);
    EXPECT_EQ(splitLines({whole.substr(0, cut), whole.substr(cut)}), expected) << "cut at byte " << cut;
  }
  std::vector<std::string_view> bytes;
  for (std::size_t i = 0; i < body.size(); ++i) {
    bytes.push_back(std::string_view(body).substr(i, 1));
  }
  EXPECT_EQ(splitLines(bytes), expected);
}

TEST(SseLineSplitter, StopsWhenTheHandlerSaysSo) {
  std::vector<std::string> lines;
  SseLineSplitter splitter([&](std::string_view line) {
    lines.emplace_back(line);
    return line != "data: [DONE]";
  });
  EXPECT_FALSE(splitter.feed("data: a\ndata: [DONE]\ndata: b\n"));
  EXPECT_EQ(lines, (std::vector<std::string>{"data: a", "data: [DONE]"}));
}

struct PayloadCase {
  const char* line;
  bool isData;
  const char* payload;
};

class SseDataPayload : public testing::TestWithParam<PayloadCase> {};

TEST_P(SseDataPayload, TakesOnlyFirstColumnLowerCaseDataLines) {
  std::string_view payload;
  EXPECT_EQ(sseDataPayload(GetParam().line, payload), GetParam().isData);
  if (GetParam().isData) {
    EXPECT_EQ(payload, GetParam().payload);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, SseDataPayload,
                         testing::Values(PayloadCase{"data: {\"t\":1}", true, "{\"t\":1}"},
                                         PayloadCase{"data:[DONE]", true, "[DONE]"},
                                         PayloadCase{"data:   [DONE]  ", true, "[DONE]"},
                                         PayloadCase{"data:", true, ""}, PayloadCase{" data: x", false, ""},
                                         PayloadCase{"Data: x", false, ""}, PayloadCase{"event: delta", false, ""},
                                         PayloadCase{": keep-alive", false, ""}));

TEST(SseTextEvent, IsOneLineWhoseJsonGivesThePieceBack) {
  const std::string piece = "第一行\n第二行 \"引号\" \\ 和 😀";
  const auto event = sseTextEvent(piece);
  ASSERT_TRUE(event.starts_with("data: "));
  ASSERT_TRUE(event.ends_with("\n\n"));
  const auto line = event.substr(6, event.size() - 8);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find("\\n"), std::string::npos);
  EXPECT_NE(line.find("😀"), std::string::npos) << "non-ASCII travels as UTF-8, not as \\u escapes";
  EXPECT_EQ(nlohmann::json::parse(line).at("t").get<std::string>(), piece);
  EXPECT_EQ(sseDoneEvent(), "data: [DONE]\n\n");
}

struct PiecesCase {
  const char* name;
  std::string text;
  std::vector<std::string> wholeCharacters;  // sequences that must never be cut
};

class StreamPieces : public testing::TestWithParam<PiecesCase> {};

TEST_P(StreamPieces, CutsIntoTwoToSixCharactersAndNeverInsideOne) {
  const auto& text = GetParam().text;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    const auto pieces = streamPieces(text, seed);
    std::string joined;
    for (const auto& piece : pieces) {
      const auto size = characters(piece).size();
      EXPECT_GE(size, 2U) << piece;
      EXPECT_LE(size, 6U) << piece;
      EXPECT_NO_THROW((void)nlohmann::json(piece).dump()) << "a piece is whole UTF-8";
      joined += piece;
    }
    ASSERT_EQ(joined, text);
    for (const auto& whole : GetParam().wholeCharacters) {
      bool found = false;
      for (const auto& piece : pieces) {
        found = found || piece.find(whole) != std::string::npos;
      }
      EXPECT_TRUE(found) << whole << " was cut apart with seed " << seed;
    }
  }
  EXPECT_EQ(streamPieces(text, 3), streamPieces(text, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StreamPieces,
    testing::Values(PiecesCase{"Chinese", "1. 📝 打开文档，写下标题\n2. ✅ 发出去", {"📝", "✅"}},
                    PiecesCase{"EmojiSequences",
                               "家人👨‍👩‍👧在🇨🇳，按1️⃣号键👍🏽好",
                               {"👨‍👩‍👧", "🇨🇳", "1️⃣", "👍🏽"}},
                    PiecesCase{"ThreeCharacters", "写报告", {}}, PiecesCase{"SevenCharacters", "abcdefg", {}}),
    [](const testing::TestParamInfo<PiecesCase>& row) { return row.param.name; });

TEST(Utf8Text, LeadingEmojiAndTruncation) {
  EXPECT_EQ(withoutLeadingEmoji("📝 ✍️ 写报告"), "写报告");
  EXPECT_EQ(withoutLeadingEmoji("写报告 📝"), "写报告 📝");
  EXPECT_EQ(truncated("一二三四五", 5), "一二三四五");
  EXPECT_EQ(truncated("一二三四五六", 5), "一二三四…");
  EXPECT_EQ(codePointCount("a写😀"), 3U);
}

struct UrlCase {
  const char* url;
  bool valid;
  const char* schemeHostPort;
  const char* basePath;
};

class UpstreamUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(UpstreamUrl, SplitsIntoServerAndBasePath) {
  const auto endpoint = parseUpstreamUrl(GetParam().url);
  ASSERT_EQ(endpoint.has_value(), GetParam().valid);
  if (endpoint) {
    EXPECT_EQ(endpoint->schemeHostPort, GetParam().schemeHostPort);
    EXPECT_EQ(endpoint->basePath, GetParam().basePath);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UpstreamUrl,
    testing::Values(UrlCase{"http://127.0.0.1:11434/v1", true, "http://127.0.0.1:11434", "/v1"},
                    UrlCase{"http://localhost:8080/v1/", true, "http://localhost:8080", "/v1"},
                    UrlCase{"https://api.example.com/v1/chat/completions", true, "https://api.example.com", "/v1"},
                    UrlCase{"http://[::1]:8080", true, "http://[::1]:8080", ""},
                    UrlCase{"http://user:secret@example.com/v1", false, "", ""},
                    UrlCase{"ftp://example.com", false, "", ""}, UrlCase{"http:///v1", false, "", ""},
                    UrlCase{"example.com/v1", false, "", ""}));

}  // namespace
}  // namespace tandrel::ai
