/*
 * Checks JsonWriter by building documents with its chained calls and reading the text back with
 * nlohmann::json. Escaping, number limits, nesting and nulls are judged by a real parser, not by
 * exact text.
 */
#include "http/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace tandrel::http {
namespace {

using nlohmann::json;

TEST(JsonWriterTest, WritesNestedValuesThatAJsonReaderReadsBackUnchanged) {
  // Quote, backslash, slash, multibyte UTF-8, U+2028 and every byte below 0x20, NUL included, must
  // all survive escaping.
  std::string awkward = "quote \" backslash \\ slash / 中文 👏 \u2028 tab\t";
  for (char c = 0; c < 0x20; ++c) {
    awkward += c;
  }
  JsonWriter out;
  out.beginObject();
  out.key("text").string(awkward);
  out.key("empty").string("");
  // INT64_MIN is written as an expression because 9223372036854775808 does not fit a long long
  // literal.
  out.key("numbers").beginArray().number(0).number(-9223372036854775807LL - 1).number(9223372036854775807LL).endArray();
  out.key("third").decimal(1.0 / 3.0);
  out.key("flags").beginArray().boolean(true).boolean(false).null().endArray();
  out.key("nothing").optionalString(std::nullopt).key("level").optionalNumber(3);
  out.key("nested").beginArray().beginObject().endObject().beginArray().endArray().beginObject().key("k\"ey").number(1).endObject().endArray();
  out.endObject();
  const std::string text = out.take();

  // Parsing without exceptions marks bad text as discarded, so malformed output fails the
  // assertion and shows the text.
  const auto read = json::parse(text, nullptr, false);
  ASSERT_FALSE(read.is_discarded()) << text;
  const json expected{{"text", awkward},
                      {"empty", ""},
                      {"numbers", {0, INT64_MIN, INT64_MAX}},
                      {"third", 1.0 / 3.0},
                      {"flags", {true, false, nullptr}},
                      {"nothing", nullptr},
                      {"level", 3},
                      {"nested", {json::object(), json::array(), {{"k\"ey", 1}}}}};
  EXPECT_EQ(read, expected);
  EXPECT_EQ(read["third"].get<double>(), 1.0 / 3.0) << "shortest text that reads back exactly";
  EXPECT_EQ(text.find('\n'), std::string::npos) << "control characters are escaped";
}

TEST(JsonWriterTest, WritesBareValues) {
  // A writer can also hold a single top-level value with no enclosing object.
  EXPECT_EQ(JsonWriter().number(1001).take(), "1001");
  EXPECT_EQ(JsonWriter().beginArray().endArray().take(), "[]");
  EXPECT_EQ(JsonWriter().string("a\"b").take(), R"("a\"b")");
}

}  // namespace
}  // namespace tandrel::http
