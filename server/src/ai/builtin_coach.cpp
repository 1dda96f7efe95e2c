/*
 * Builds the offline coach's answers from the keyword catalog: a task name is cleaned, matched to
 * a category and step set, and templates are filled with the task, its object and a tool chosen
 * from the profile. Decomposition gives a numbered list whose length follows the difficulty level,
 * with a separate five-template path for splitting a stuck step. Coach texts choose headings,
 * intros, bullets and tags from a hash of the task, so the same task gets the same text.
 * BuiltinCoach hands each finished text to PiecedStream, which releases it piece by piece with a
 * pause between pieces.
 */
#include "builtin_coach.h"

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "coach_catalog.h"
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

// How the application asks for a stuck step to be split: the step is the name, and the content reads
// "这是任务「<task>」里的一步，我卡在这一步做不下去了，请拆得更小、更具体。".
constexpr std::string_view kStuckMarker = "我卡在这一步做不下去了";
constexpr std::string_view kParentOpen = "这是任务「";
constexpr std::string_view kParentClose = "」里的一步";

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // scanned again and cannot loop.
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

bool hasAsciiLetterOrSpace(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The task as the user wrote it, made safe to quote in our texts: one line, no leading emoji, and no
// character that the application's Markdown would turn into a heading, a tag or emphasis.
std::string cleanTaskText(std::string_view raw) {
  // Full-width spaces become ASCII spaces first, so the whitespace collapsing below also covers
  // them.
  const auto rest = std::string(withoutLeadingEmoji(replaceAll(std::string(raw), "\u3000", " ")));
  std::string line;
  bool pendingSpace = false;
  for (const char c : rest) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A whitespace run only marks a pending space once something has been written, and the
      // pending space is added only before the next visible byte, so leading and trailing
      // whitespace vanish: "  写  报告 " becomes "写 报告". Bytes of multibyte UTF-8 characters never
      // equal these ASCII codes.
      pendingSpace = !line.empty();
      continue;
    }
    if (pendingSpace) {
      line.push_back(' ');
      pendingSpace = false;
    }
    line.push_back(c);
  }
  // Repeated trailing stops of either width are all removed: "报告。。" becomes "报告".
  while (line.ends_with("。") || line.ends_with(".")) {
    line.erase(line.size() - (line.ends_with(".") ? 1 : std::string_view("。").size()));
  }
  // Markup characters become their full-width lookalikes, which read the same but are not parsed
  // as Markdown.
  static const std::array<std::pair<std::string_view, std::string_view>, 5> markup = {
      {{"#", "＃"}, {"*", "＊"}, {"_", "＿"}, {"`", "｀"}, {"~", "～"}}};
  for (const auto& [from, to] : markup) {
    line = replaceAll(std::move(line), from, to);
  }
  return line;
}

bool stripPrefix(std::string& text, std::string_view prefix) {
  // A prefix is removed only when the text is at least two codePointCount units longer than it, so
  // stripping never leaves a one-unit or empty remainder.
  if (text.starts_with(prefix) && codePointCount(text) >= codePointCount(prefix) + 2) {
    text.erase(0, prefix.size());
    return true;
  }
  return false;
}

// What the task is about: "写季度报告" gives "季度报告", "整理衣柜" gives "衣柜".
std::string objectOf(std::string task) {
  static const std::vector<std::string_view> fillers = {"今天", "明天", "今晚", "晚上", "早上", "上午", "下午",
                                                        "中午", "周末", "这周", "本周", "赶紧", "马上", "先",
                                                        "要", "去", "把", "再", " "};
  static const std::vector<std::string_view> verbs = [] {
    std::vector<std::string_view> list = {
        "写完", "写好", "完成", "准备", "整理", "收拾", "打扫", "清理", "复习", "学习", "预习", "阅读", "读完",
        "看完", "修复", "调试", "开发", "实现", "设计", "制作", "剪辑", "拍摄", "练习", "背诵", "购买", "预订",
        "预约", "办理", "缴纳", "回复", "提交", "处理", "做完", "做好", "搞定", "写", "做", "读", "看", "背",
        "买", "订", "交", "缴", "还", "练", "画", "修", "改", "学", "约", "取", "寄", "煮", "烤", "洗", "擦",
        "剪", "拍", "弄", "搞", "跑", "打", "发", "回", "查", "填"};
    // Sorted by byte length, longest first, so two-character verbs (6 UTF-8 bytes) are tried
    // before one-character ones (3 bytes) and "写完" wins over "写"; stable_sort keeps the written
    // order among equal lengths.
    std::stable_sort(list.begin(), list.end(),
                     [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    return list;
  }();
  static const std::vector<std::string_view> measures = {"一下", "一篇", "一份", "一个", "一封", "一些",
                                                         "一本", "一张", "一套", "一道", "一次"};
  // Filler passes repeat until one strips nothing, so stacked fillers such as "明天先" go in any
  // order; stripPrefix is called before `||` so it runs even when `stripped` is already true.
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const auto filler : fillers) {
      stripped = stripPrefix(task, filler) || stripped;
    }
  }
  // At most one verb and then one measure word are removed: "写一篇季度报告" loses "写", then "一篇",
  // leaving "季度报告".
  for (const auto verb : verbs) {
    if (stripPrefix(task, verb)) {
      break;
    }
  }
  for (const auto measure : measures) {
    if (stripPrefix(task, measure)) {
      break;
    }
  }
  return task;
}

// Short Chinese reads well inside a sentence; anything longer or with Latin letters is set off in 「」.
std::string inSentence(std::string_view text, std::size_t plainMax) {
  // Plain text is kept only when within `plainMax` code points and free of ASCII letters and
  // spaces; everything else is truncated to 20 and put in 「」.
  if (codePointCount(text) <= plainMax && !hasAsciiLetterOrSpace(text)) {
    return std::string(text);
  }
  return "「" + truncated(text, 20) + "」";
}

std::string toolFor(const Category& category, const StepSet& set, std::string_view profile) {
  // Only ASCII letters are lowered, matching the lower-case match strings; other bytes are left
  // untouched.
  std::string lowerProfile(profile);
  std::transform(lowerProfile.begin(), lowerProfile.end(), lowerProfile.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  // The step set's default tool and tool list each replace the category's own when non-empty.
  std::string_view best = set.defaultTool.empty() ? category.defaultTool : set.defaultTool;
  auto bestPosition = std::string::npos;
  for (const auto& tool : set.tools.empty() ? category.tools : set.tools) {
    const auto position = lowerProfile.find(tool.match);
    // find returns npos for a tool that is absent, and npos is never below bestPosition, so
    // unmatched tools are skipped; the strict `<` means the tool named earliest in the profile
    // wins and, on equal positions, the first one listed.
    if (position < bestPosition) {
      bestPosition = position;
      best = tool.display;
    }
  }
  return std::string(best);
}

struct Filler {
  std::string task;
  std::string object;
  std::string tool;

  std::string operator()(std::string_view text) const {
    // Slots are filled in order {task}, {obj}, then {tool}.
    auto filled = replaceAll(std::string(text), "{task}", task);
    filled = replaceAll(std::move(filled), "{obj}", object);
    return withTool(std::move(filled));
  }

 private:
  // A Latin tool name is set off by spaces from the Chinese around it ("打开 VS Code，"), but not from punctuation.
  std::string withTool(std::string text) const {
    constexpr std::string_view kSlot = "{tool}";
    // Any ASCII letter or space marks the tool as Latin.
    const bool latin = hasAsciiLetterOrSpace(tool);
    for (auto pos = text.find(kSlot); pos != std::string::npos; pos = text.find(kSlot, pos)) {
      const std::string_view after = std::string_view(text).substr(pos + kSlot.size());
      const bool beforePunctuation = after.empty() || after.starts_with("，") || after.starts_with("。") ||
                                     after.starts_with("、") || after.starts_with("：");
      std::string replacement;
      // No space is added at the very start of the text, nor before the full-width punctuation
      // listed above or at the end: "打开{tool}，" with "VS Code" becomes "打开 VS Code，".
      if (latin && pos > 0) {
        replacement += ' ';
      }
      replacement += tool;
      if (latin && !beforePunctuation) {
        replacement += ' ';
      }
      text.replace(pos, kSlot.size(), replacement);
      // Continues after the inserted name, so a tool name holding "{tool}" is not replaced again.
      pos += replacement.size();
    }
    return text;
  }
};

Filler fillerFor(const std::string& cleanName, const Category& category, const StepSet& set,
                 std::string_view profile) {
  // With no usable name, the category's fallback object stands in for both the task and the
  // object.
  if (cleanName.empty()) {
    const std::string fallback(category.fallbackObject);
    return {fallback, fallback, toolFor(category, set, profile)};
  }
  // The task is quoted when longer than 12 code points and its object when longer than 10, or when
  // either has Latin letters.
  return {inSentence(cleanName, 12), inSentence(objectOf(cleanName), 10), toolFor(category, set, profile)};
}

std::vector<std::string> chosenSteps(const StepSet& set, int count, const Filler& fill) {
  std::vector<std::string> steps;
  for (const auto& step : set.steps) {
    // Templates are kept in written order, not rank order; `count` is 3 to 7 from
    // stepCountForLevel.
    if (step.rank <= count) {
      steps.push_back(fill(step.text));
    }
  }
  return steps;
}

// Lines are joined with "\n" and no trailing newline; an empty list gives an empty string.
std::string numberedList(const std::vector<std::string>& steps) {
  std::string text;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) {
      text += '\n';
    }
    text += std::to_string(i + 1) + ". " + steps[i];
  }
  return text;
}

// A long step is named by its first clause: "从最有把握的部分写起，把正文…" is "从最有把握的部分写起".
std::string stepName(const std::string& step) {
  if (codePointCount(step) <= 12) {
    return step;
  }
  auto end = std::string::npos;
  // Cuts at the earliest of the listed separators; when none is found, or the step starts with
  // one, the whole step is kept.
  for (const std::string_view separator : {"，", "、", "；", ",", ";", "："}) {
    end = std::min(end, step.find(separator));
  }
  return end == std::string::npos || end == 0 ? step : step.substr(0, end);
}

std::string quoted(std::string_view text, std::size_t maxCharacters) {
  return "「" + truncated(text, maxCharacters) + "」";
}

std::string splitStepText(const DecomposeRequest& request) {
  const auto step = cleanTaskText(request.name);
  const auto start = request.content.find(kParentOpen);
  const auto end = request.content.rfind(kParentClose);
  std::string parent;
  // Takes the text between the first opening marker and the last closing marker; the `end >= start
  // + size` check rejects a closing marker that comes before the opening one.
  if (start != std::string::npos && end != std::string::npos && end >= start + kParentOpen.size()) {
    parent = cleanTaskText(request.content.substr(start + kParentOpen.size(), end - start - kParentOpen.size()));
  }
  const auto& category = categoryFor(step, parent);
  const auto stepQuote = step.empty() ? std::string("这一步") : quoted(stepName(step), 18);
  const auto parentQuote = parent.empty() ? std::string("整个任务") : quoted(parent, 14);
  // Ranks follow the written order 1, 3, 4, 5, 2, so at the smallest count of 3 the list is:
  // prepare, the smallest block, wrap up. All five appear only at count 5.
  const std::array<StepTemplate, 5> templates = {{
      {1, "🪑 把做这一步要用的东西摆到面前，关掉不相干的窗口和页面"},
      {3, "🎯 只做{step}里最小的一块：{unit}"},
      {4, "⏱️ 定 5 分钟计时，时间到就停，停下也算数"},
      {5, "🔁 歇一口气，再挑下一小块，还是只做 5 分钟"},
      {2, "✅ 保存好做完的部分，{parent}又往前推进了一步"},
  }};
  // decomposeStepCount keeps this at 3 to 5 for stuck-step requests, matching the five templates.
  const int count = decomposeStepCount(request);
  std::vector<std::string> steps;
  for (const auto& line : templates) {
    if (line.rank <= count) {
      auto text = replaceAll(std::string(line.text), "{step}", stepQuote);
      text = replaceAll(std::move(text), "{unit}", category.smallestUnit);
      steps.push_back(replaceAll(std::move(text), "{parent}", parentQuote));
    }
  }
  return numberedList(steps);
}

// The first concrete action for a task, as a phrase without its emoji.
std::string firstAction(const std::string& cleanName, const std::string& profile) {
  // Content is passed empty, so only the name chooses the category and step set.
  const auto& category = categoryFor(cleanName, "");
  const auto& set = stepSetFor(category, cleanName, "");
  const auto fill = fillerFor(cleanName, category, set, profile);
  // The first template of the set is the rank-1 start step; its leading emoji is removed so the
  // phrase fits inside a sentence.
  return std::string(withoutLeadingEmoji(fill(set.steps.front().text)));
}

template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& options, std::uint64_t hash) {
  // The same hash always picks the same option.
  return options[hash % N];
}

std::string startText(const std::string& task, const std::string& profile) {
  const auto hash = stableHash(task);
  const auto& category = categoryFor(task, "");
  const auto subject = task.empty() ? std::string("眼前这件事") : quoted(task, 16);
  static const std::array<std::string_view, 3> headings = {"# 先把{T}变具体", "# 给{T}找个起点",
                                                           "# {T}，从这里开始"};
  static const std::array<std::string_view, 3> intros = {
      "迟迟开不了头，多半是因为它还是一团雾。我们把它拆开看：",
      "模糊的事最难开始，先把它说清楚：",
      "不用想全部，先回答三个小问题：",
  };
  static const std::array<std::string_view, 3> tags = {"开始行动", "两分钟起步", "先做再说"};
  // The heading, intro and tag each use a different byte range of the hash (shifted by 0, 8 and 16
  // bits), so they vary somewhat independently of each other.
  std::string text = replaceAll(std::string(pick(headings, hash)), "{T}", subject) + "\n";
  text += std::string(pick(intros, hash >> 8)) + "\n";
  text += "- **做完的样子**：" + std::string(category.doneLook) + "\n";
  text += "- **第一步**：" + firstAction(task, profile) + "\n";
  text += "- **要花多久**：先只给它两分钟\n";
  text += "做完第一步就算赢，后面的等会儿再说。#" + std::string(pick(tags, hash >> 16));
  return text;
}

std::string reframeText(const std::string& rawTask, const std::string& profile) {
  // From a stuck step the application sends "<task>：<step>".
  auto task = cleanTaskText(rawTask);
  std::string step;
  // The split happens only when something follows the first full-width colon: "写周报：列提纲" gives task
  // "写周报" and step "列提纲", while "写周报：" stays one task.
  if (const auto colon = rawTask.find("："); colon != std::string::npos) {
    auto before = cleanTaskText(rawTask.substr(0, colon));
    auto after = cleanTaskText(rawTask.substr(colon + std::string_view("：").size()));
    if (!after.empty()) {
      task = std::move(before);
      step = std::move(after);
    }
  }
  // The hash is taken over the raw text, so both the split and the unsplit forms of a request keep
  // stable choices.
  const auto hash = stableHash(rawTask);
  static const std::array<std::string_view, 3> intros = {
      "觉得难很正常，说明你在乎它。不过它多半没有想象中那么大：",
      "焦虑常常来自把整件事一下子压在心上。换个看法试试：",
      "先停一下，深呼吸。这件事可以换一种方式来看：",
  };
  static const std::array<std::array<std::string_view, 3>, 3> bulletSets = {{
      {"- 你不用一次做完，只要**开个头**", "- 做得粗糙也没关系，**先有再好**", "- 每推进一点，压力就会小一点"},
      {"- 难的是想象，真动起手来往往没那么难", "- 把它当成一次**试一试**，而不是一场考试",
       "- 哪怕只做了一点，也比原地担心强"},
      {"- 你已经做成过很多比它难的事", "- 现在只需要对付**眼前这一小步**", "- 完成比完美更重要"},
  }};
  static const std::array<std::string_view, 3> tags = {"慢慢来", "先做两分钟", "对自己好一点"};
  std::string text;
  std::string action;
  // With a step, the promise is to start that step; otherwise it is the first action of the task's
  // own step set.
  if (!step.empty()) {
    const auto stepQuote = quoted(stepName(step), 14);
    text += "# 换个角度看这一步\n";
    if (!task.empty()) {
      text += stepQuote + "只是" + quoted(task, 12) + "里的一小步。\n";
    }
    action = "只做" + stepQuote + "最开头的一点点";
  } else {
    text += "# 换个角度看" + (task.empty() ? std::string("这件事") : quoted(task, 16)) + "\n";
    action = firstAction(task, profile);
  }
  text.append(pick(intros, hash)).append("\n");
  for (const auto bullet : bulletSets[(hash >> 8) % bulletSets.size()]) {
    text.append(bullet).append("\n");
  }
  text.append("#").append(pick(tags, hash >> 16)).append("\n");
  text.append("**两分钟承诺**：现在就").append(action).append("。只给它两分钟，时间到了想停就停。");
  return text;
}

class PiecedStream final : public TextStream {
 public:
  PiecedStream(std::vector<std::string> pieces, std::chrono::milliseconds delay)
      : m_pieces(std::move(pieces)), m_delay(delay) {}

  StreamItem next() override {
    // Once every piece has gone out, this and every later call return End.
    if (m_next >= m_pieces.size()) {
      return {StreamItem::Kind::End, {}};
    }
    // There is no pause before the first piece or before End, only between pieces.
    if (m_next > 0 && m_delay.count() > 0) {
      std::this_thread::sleep_for(m_delay);
    }
    return {StreamItem::Kind::Piece, m_pieces[m_next++]};
  }

 private:
  std::vector<std::string> m_pieces;
  std::chrono::milliseconds m_delay;
  std::size_t m_next = 0;
};

}  // namespace

// Levels at or below 1 give 3 steps, then one more per level up to 7 at level 5; higher levels
// also give 7.
int stepCountForLevel(int level) { return std::clamp(level, 1, 5) + 2; }

int decomposeStepCount(const DecomposeRequest& request) {
  const int byLevel = stepCountForLevel(request.level);
  // Splitting a stuck step keeps 3 to 5 steps whatever the level, so level 5 (7 steps) gives 5
  // here.
  return request.content.find(kStuckMarker) != std::string::npos ? std::clamp(byLevel, 3, 5) : byLevel;
}

std::string builtinDecomposeText(const DecomposeRequest& request) {
  // Stuck-step requests skip the catalog's step sets and use splitStepText's fixed templates.
  if (request.content.find(kStuckMarker) != std::string::npos) {
    return splitStepText(request);
  }
  const auto name = cleanTaskText(request.name);
  const auto& category = categoryFor(name, request.content);
  const auto& set = stepSetFor(category, name, request.content);
  return numberedList(chosenSteps(set, stepCountForLevel(request.level), fillerFor(name, category, set, request.profile)));
}

std::string builtinCoachText(const CoachRequest& request) {
  if (request.kind == CoachKind::Reframe) {
    return reframeText(request.task, request.profile);
  }
  // Start text gets the cleaned task, while reframeText gets the raw one so it can split at the
  // colon before cleaning each half.
  return startText(cleanTaskText(request.task), request.profile);
}

std::string builtinEmojiLine(std::string_view name) {
  const auto clean = cleanTaskText(name);
  if (clean.empty()) {
    return "📌,1";
  }
  const auto& category = categoryFor(clean, "");
  // The category's base level plus the size adjustment is clamped to 0 to 5, so a base of 4 with
  // +3 gives 5.
  const auto level = std::clamp(category.baseLevel + sizeAdjustment(clean), 0, 5);
  // A name that already starts with an emoji keeps it; the application then only takes the level.
  const auto units = characters(name);
  const bool startsWithEmoji = !units.empty() && isEmoji(units.front());
  const auto emoji = startsWithEmoji ? std::string_view() : emojiFor(clean, category);
  return std::string(emoji) + "," + std::to_string(level);
}

BuiltinCoach::BuiltinCoach(std::chrono::milliseconds pieceDelay) : m_pieceDelay(pieceDelay) {}

std::unique_ptr<TextStream> BuiltinCoach::decompose(const DecomposeRequest& request) {
  return streamOf(builtinDecomposeText(request));
}

std::unique_ptr<TextStream> BuiltinCoach::coach(const CoachRequest& request) {
  return streamOf(builtinCoachText(request));
}

// Always returns a value, one line per name in request order; an empty list gives an empty string.
std::optional<std::string> BuiltinCoach::emoji(const EmojiRequest& request) {
  std::string text;
  for (std::size_t i = 0; i < request.names.size(); ++i) {
    if (i > 0) {
      text += '\n';
    }
    text += builtinEmojiLine(request.names[i]);
  }
  return text;
}

std::unique_ptr<TextStream> BuiltinCoach::streamOf(const std::string& text) const {
  // The split into pieces is seeded by the text's own hash, so the same text is always cut the
  // same way.
  return std::make_unique<PiecedStream>(streamPieces(text, stableHash(text)), m_pieceDelay);
}

}  // namespace tandrel::ai
