/*
 * Checks pure domain rules against fixed tables: the rarity level from a reward's share of its
 * pool, the points for steps and tasks and their conversion to whole points, the spread and
 * repeatability of the seeded draw picker, and the text helpers that count characters, trim
 * Unicode space and detect control characters.
 */
#include "domain/draw.h"
#include "domain/points.h"
#include "domain/text.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tandrel::domain {
namespace {

struct ShareCase {
  std::size_t shares;
  std::size_t poolSize;
  int level;
};

class RarityLevelTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(RarityLevelTest, FollowsTheThresholdsOfTheShareInPercent) {
  const auto& row = GetParam();
  EXPECT_EQ(rarityLevel(row.shares, row.poolSize), row.level) << row.shares << "/" << row.poolSize;
}

// The rows put the thresholds at 5, 10, 15 and 30 percent. 1 of 21 is about 4.8 % and gives level
// 4, while 1 of 20 is exactly 5 % and gives 3. 3 of 10 reaches 30 % and gives 0. Zero shares or an
// empty pool also give 0.
INSTANTIATE_TEST_SUITE_P(Shares, RarityLevelTest,
                         ::testing::Values(ShareCase{0, 10, 0}, ShareCase{1, 0, 0}, ShareCase{1, 21, 4},
                                           ShareCase{1, 20, 3}, ShareCase{49, 1000, 4}, ShareCase{50, 1000, 3},
                                           ShareCase{99, 1000, 3}, ShareCase{100, 1000, 2}, ShareCase{149, 1000, 2},
                                           ShareCase{150, 1000, 1}, ShareCase{299, 1000, 1}, ShareCase{300, 1000, 0},
                                           ShareCase{3, 10, 0}, ShareCase{10, 10, 0}));

TEST(PointsRulesTest, StepsAndTasksEarnByLevelAndAMissingLevelCountsAsOne) {
  // Each row holds a level, the points for a step and the points for a task. A step earns level
  // plus one, and a task earns twice the level plus five. A missing level scores as level 1, so it
  // gives 2 and 7.
  const std::vector<std::tuple<std::optional<int>, int, int>> rows{
      {std::nullopt, 2, 7}, {0, 1, 5}, {1, 2, 7}, {2, 3, 9}, {5, 6, 15}};
  for (const auto& [level, step, task] : rows) {
    EXPECT_EQ(points::forStep(level), step);
    EXPECT_EQ(points::forTask(level), task);
  }
  // wholePoints divides by 100 rounding down, so 995 gives 9 and -1 gives -1 rather than 0.
  EXPECT_EQ(points::wholePoints(995), 9);
  EXPECT_EQ(points::wholePoints(1000), 10);
  EXPECT_EQ(points::wholePoints(0), 0);
  EXPECT_EQ(points::wholePoints(-1), -1);
}

TEST(DrawPickerTest, PicksUniformlyAndRepeatsForTheSameSeed) {
  constexpr std::size_t kBuckets = 8;
  // 80,000 picks over 8 buckets makes 10,000 expected per bucket.
  constexpr int kPicks = 80'000;
  DrawPicker picker(7);
  std::array<int, kBuckets> counts{};
  for (int i = 0; i < kPicks; ++i) {
    const auto index = picker.pick(kBuckets);
    ASSERT_LT(index, kBuckets);
    ++counts[index];
  }
  // Chi-square with 7 degrees of freedom: 24.3 is its 0.1 % tail.
  const double expected = static_cast<double>(kPicks) / kBuckets;
  double chiSquare = 0;
  for (int count : counts) {
    chiSquare += (count - expected) * (count - expected) / expected;
  }
  EXPECT_LT(chiSquare, 24.3);

  // Two pickers built with the same seed must give the same sequence.
  DrawPicker first(99);
  DrawPicker second(99);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(first.pick(1000), second.pick(1000));
  }
  // Without a seed the picker still draws, and pick(1) can only answer 0.
  EXPECT_EQ(DrawPicker(std::nullopt).pick(1), 0U);
}

TEST(TextRulesTest, CountsCharactersTrimsUnicodeSpaceAndFindsControlCharacters) {
  EXPECT_EQ(characterCount(""), 0U);
  EXPECT_EQ(characterCount("abc"), 3U);
  // Counts code points, not bytes: the three CJK characters take nine UTF-8 bytes, and the emoji
  // takes four.
  EXPECT_EQ(characterCount("任务名"), 3U);
  EXPECT_EQ(characterCount("👏a"), 2U);

  const std::vector<std::pair<std::string, std::string>> trims{
      {"  alice  ", "alice"}, {"\u3000名字\u3000", "名字"}, {"\t\n x y \r", "x y"}, {"\u00a0\u2003", ""}, {"a", "a"}, {"", ""}};
  for (const auto& [text, expected] : trims) {
    EXPECT_EQ(trimmed(text), expected) << text;
  }
  EXPECT_TRUE(isBlank(" \u3000 "));
  EXPECT_FALSE(isBlank(" 字 "));

  EXPECT_FALSE(hasControlCharacters("普通 name-1"));
  // Tab, DEL, the C1 control U+0085 and NUL all count. The NUL is built with std::string(1, '\0')
  // because a string literal would end at it.
  for (const auto& text : {std::string("a\tb"), std::string("a\x7f"), std::string("\u0085"), std::string(1, '\0')}) {
    EXPECT_TRUE(hasControlCharacters(text)) << text.size();
  }
}

}  // namespace
}  // namespace tandrel::domain
