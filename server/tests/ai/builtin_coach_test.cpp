#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "builtin_coach.h"
#include "coach_catalog.h"
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// What the application needs to turn the text into steps: "N. <emoji> <words>" on every line, numbered from 1,
// nothing that it would drop (a heading, an emoji alone, a line ending in a colon).
void expectStepList(const std::string& text, int expectedCount) {
  const auto lines = linesOf(text);
  ASSERT_EQ(static_cast<int>(lines.size()), expectedCount) << text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto marker = std::to_string(i + 1) + ". ";
    ASSERT_TRUE(lines[i].starts_with(marker)) << lines[i];
    const auto step = lines[i].substr(marker.size());
    const auto units = characters(step);
    ASSERT_GE(units.size(), 6U) << lines[i];
    EXPECT_TRUE(isEmoji(units[0])) << lines[i];
    EXPECT_EQ(units[1], " ") << lines[i];
    EXPECT_FALSE(isEmoji(units[2])) << "one emoji per step: " << lines[i];
    EXPECT_FALSE(step.ends_with("：") || step.ends_with(":")) << lines[i];
    EXPECT_EQ(step.find('#'), std::string::npos) << lines[i];
  }
}

struct DecomposeCase {
  const char* name;
  int level;
  const char* object;  // the task's own object, which some step must name
};

class BuiltinDecompose : public testing::TestWithParam<DecomposeCase> {};

TEST_P(BuiltinDecompose, GivesNumberedEmojiStepsThatNameTheTask) {
  DecomposeRequest request;
  request.name = GetParam().name;
  request.level = GetParam().level;
  const auto text = builtinDecomposeText(request);
  expectStepList(text, stepCountForLevel(GetParam().level));
  EXPECT_NE(text.find(GetParam().object), std::string::npos) << text;
  EXPECT_EQ(builtinDecomposeText(request), text) << "the same task always gets the same steps";
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, BuiltinDecompose,
    testing::Values(DecomposeCase{"写季度报告", 3, "季度报告"}, DecomposeCase{"整理衣柜", 2, "衣柜"},
                    DecomposeCase{"复习高数期末考试", 5, "高数期末考试"}, DecomposeCase{"背50个单词", 1, "50个单词"},
                    DecomposeCase{"读《原则》", 0, "《原则》"}, DecomposeCase{"做晚饭", 2, "晚饭"},
                    DecomposeCase{"跑步5公里", 3, "跑步5公里"}, DecomposeCase{"去超市买菜", 1, "去超市买菜"},
                    DecomposeCase{"订周末的酒店", 2, "周末的酒店"}, DecomposeCase{"回复客户邮件", 1, "回复客户邮件"},
                    DecomposeCase{"给房东打电话", 2, "给房东打电话"}, DecomposeCase{"修复登录bug", 4, "登录bug"},
                    DecomposeCase{"交房租", 0, "房租"}, DecomposeCase{"预约看牙", 2, "看牙"},
                    DecomposeCase{"收拾行李去上海出差", 5, "收拾行李去上海出差"},
                    DecomposeCase{"剪辑旅行vlog", 3, "旅行vlog"}, DecomposeCase{"练吉他", 1, "练吉他"},
                    DecomposeCase{"📌 洗碗", 0, "洗碗"}, DecomposeCase{"做季度汇报PPT", 4, "季度汇报PPT"},
                    DecomposeCase{"Fix the login page", 2, "「Fix the login page」"},
                    DecomposeCase{"", 3, "这件事"}));

TEST(BuiltinDecompose, LevelsOutsideZeroToFiveStayWithinThreeToSevenSteps) {
  DecomposeRequest request;
  request.name = "写周报";
  request.level = -4;
  expectStepList(builtinDecomposeText(request), 3);
  request.level = 12;
  expectStepList(builtinDecomposeText(request), 7);
}

TEST(BuiltinDecompose, SplitsTheStuckStepTheApplicationSends) {
  DecomposeRequest request;
  request.name = "✍️ 从最有把握的部分写起，把正文一段段写完，先求有再求好";
  request.content = "这是任务「写季度报告」里的一步，我卡在这一步做不下去了，请拆得更小、更具体。";
  request.level = 0;
  const auto small = builtinDecomposeText(request);
  expectStepList(small, 3);
  EXPECT_NE(small.find("从最有把握的部分写起"), std::string::npos) << small;
  EXPECT_NE(small.find("写季度报告"), std::string::npos) << small;
  EXPECT_NE(small.find("第一句话"), std::string::npos) << "a writing step shrinks to a sentence: " << small;

  request.level = 5;
  expectStepList(builtinDecomposeText(request), 5);
}

TEST(BuiltinDecompose, UsesTheToolsNamedInTheProfile) {
  struct Case {
    const char* profile;
    const char* task;
    const char* tool;
  };
  for (const auto& [profile, task, tool] : {Case{"我是设计师，常用 Figma 和 Procreate", "设计活动海报", "Figma"},
                                            Case{"后端程序员，天天用 VS Code", "修复登录bug", "VS Code"},
                                            Case{"写东西都用 notion", "写周报", "Notion"},
                                            Case{"", "修复登录bug", "编辑器"}}) {
    DecomposeRequest request;
    request.name = task;
    request.level = 1;
    request.profile = profile;
    const auto text = builtinDecomposeText(request);
    EXPECT_NE(text.find(tool), std::string::npos) << profile << " / " << task << ":\n" << text;
  }
}

// Tags in the application's Markdown: "#" followed by a word, anywhere but a heading mark.
int tagCount(const std::string& text) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (text[i] != '#' || (lineStart && (text[i + 1] == ' ' || text[i + 1] == '#'))) {
      continue;
    }
    count += text[i + 1] != ' ' && text[i + 1] != '#' && text[i + 1] != '\n' ? 1 : 0;
  }
  return count;
}

TEST(BuiltinCoach, SendsTheFirstPieceAtOnceAndPacesTheRest) {
  using namespace std::chrono_literals;
  constexpr auto kDelay = 300ms;
  BuiltinCoach coach(kDelay);
  DecomposeRequest request;
  request.name = "写周报";
  const auto stream = coach.decompose(request);
  const auto began = std::chrono::steady_clock::now();
  const auto first = stream->next();
  const auto firstAt = std::chrono::steady_clock::now() - began;
  const auto second = stream->next();
  const auto secondAt = std::chrono::steady_clock::now() - began;
  ASSERT_EQ(first.kind, StreamItem::Kind::Piece);
  ASSERT_EQ(second.kind, StreamItem::Kind::Piece);
  EXPECT_LT(firstAt, kDelay / 2);
  EXPECT_GE(secondAt, kDelay);
}

struct CoachCase {
  const char* name;
  CoachKind kind;
  std::string task;
  std::vector<std::string> quotes;  // what the text must quote
};

class BuiltinCoachText : public testing::TestWithParam<CoachCase> {};

TEST_P(BuiltinCoachText, IsShortMarkdownOfTheRenderedSubsetQuotingTheTask) {
  const auto text = builtinCoachText({GetParam().kind, GetParam().task, ""});
  const auto length = codePointCount(text);
  EXPECT_GE(length, 80U) << text;
  EXPECT_LE(length, 250U) << text;
  const auto lines = linesOf(text);
  EXPECT_TRUE(lines.front().starts_with("# ")) << text;
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty() || line.starts_with("##") || line.starts_with("```") || line.starts_with("* "))
        << line;
  }
  EXPECT_LE(tagCount(text), 1) << text;
  std::size_t bold = 0;
  for (auto pos = text.find("**"); pos != std::string::npos; pos = text.find("**", pos + 2)) {
    ++bold;
  }
  EXPECT_EQ(bold % 2, 0U) << text;
  EXPECT_EQ(text.find('`'), std::string::npos) << text;
  for (const auto& quote : GetParam().quotes) {
    EXPECT_NE(text.find(quote), std::string::npos) << quote << " missing from:\n" << text;
  }
  if (GetParam().kind == CoachKind::Reframe) {
    EXPECT_NE(lines.back().find("两分钟"), std::string::npos) << "ends with a two-minute commitment:\n" << text;
  } else {
    EXPECT_NE(text.find("第一步"), std::string::npos) << text;
  }
  EXPECT_EQ(builtinCoachText({GetParam().kind, GetParam().task, ""}), text);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, BuiltinCoachText,
    testing::Values(
        CoachCase{"StartReport", CoachKind::Start, "写季度报告", {"「写季度报告」", "季度报告的标题"}},
        CoachCase{"StartCall", CoachKind::Start, "给房东打电话", {"「给房东打电话」"}},
        CoachCase{"StartCode", CoachKind::Start, "修复登录bug", {"「修复登录bug」"}},
        CoachCase{"StartEmpty", CoachKind::Start, "", {"眼前这件事"}},
        CoachCase{"StartVeryLong", CoachKind::Start, std::string(300, 'a') + "写报告", {"「aaaaaaaaaaaaaaa…」"}},
        CoachCase{"ReframeWardrobe", CoachKind::Reframe, "整理衣柜", {"「整理衣柜」", "衣柜旁边"}},
        CoachCase{"ReframeExam", CoachKind::Reframe, "复习高数期末考试", {"「复习高数期末考试」"}},
        CoachCase{"ReframeStuckStep",
                  CoachKind::Reframe,
                  "写季度报告：✍️ 从最有把握的部分写起，把正文一段段写完，先求有再求好",
                  {"「从最有把握的部分写起」", "「写季度报告」"}},
        CoachCase{"ReframeMarkupInName", CoachKind::Reframe, "整理 #工作 资料 *重要* `x`", {"＃工作", "＊重要＊"}},
        CoachCase{"ReframeEmpty", CoachKind::Reframe, "", {"这件事"}}),
    [](const testing::TestParamInfo<CoachCase>& row) { return row.param.name; });

struct EmojiCase {
  const char* name;
  const char* line;
};

class BuiltinEmoji : public testing::TestWithParam<EmojiCase> {};

TEST_P(BuiltinEmoji, PicksAFittingEmojiAndASizeLevel) { EXPECT_EQ(builtinEmojiLine(GetParam().name), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(Names, BuiltinEmoji,
                         testing::Values(EmojiCase{"写毕业论文", "🎓,5"}, EmojiCase{"回个微信", "💬,0"},
                                         EmojiCase{"跑步", "🏃,2"}, EmojiCase{"洗碗", "🍽️,1"},
                                         EmojiCase{"全屋大扫除", "🧹,4"}, EmojiCase{"修复登录bug", "🐛,3"},
                                         EmojiCase{"交房租", "🏠,1"}, EmojiCase{"", "📌,1"},
                                         EmojiCase{"🎂 买蛋糕", ",1"}, EmojiCase{"周末想想人生", "✅,2"}));

TEST(CoachCatalog, EveryStepSetFillsThreeToSevenStepsInOrder) {
  EXPECT_GE(categories().size(), 15U);
  std::vector<const Category*> all;
  for (const auto& category : categories()) {
    all.push_back(&category);
  }
  all.push_back(&genericCategory());
  for (const auto* category : all) {
    ASSERT_FALSE(category->stepSets.empty()) << category->id;
    EXPECT_TRUE(category->stepSets.back().keywords.empty()) << category->id << " needs a default set last";
    EXPECT_TRUE(isEmoji(characters(category->emoji).front())) << category->id;
    for (const auto& set : category->stepSets) {
      std::set<int> ranks;
      for (const auto& step : set.steps) {
        ranks.insert(step.rank);
        const auto units = characters(step.text);
        EXPECT_TRUE(isEmoji(units[0]) && units[1] == " ") << step.text;
      }
      EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4, 5, 6, 7})) << category->id;
      EXPECT_EQ(set.steps.front().rank, 1) << category->id << ": the two-minute start comes first";
      EXPECT_EQ(set.steps.back().rank, 2) << category->id << ": the wrap-up comes last";
    }
  }
}

}  // namespace
}  // namespace tandrel::ai
