#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "ai_provider.h"

// The built-in offline coach: deterministic Chinese texts from keyword kinds and templates.
namespace tandrel::ai {

// 3 steps for levels 0 and 1, one more per level, 7 at level 5.
int stepCountForLevel(int level);

// How many steps a decomposition gets: by level, and 3 to 5 when a stuck step is split.
int decomposeStepCount(const DecomposeRequest& request);

// A numbered list, one step per line, each starting with an emoji. A request to split a stuck step (the
// application's "我卡在这一步做不下去了" content) gives smaller steps of that step.
std::string builtinDecomposeText(const DecomposeRequest& request);

// Short Markdown (headings, "-" bullets, bold, one "#" tag) quoting the task.
std::string builtinCoachText(const CoachRequest& request);

// "<emoji>,<level>" for one task name; the emoji is left empty when the name already begins with one.
std::string builtinEmojiLine(std::string_view name);

class BuiltinCoach final : public AiProvider {
 public:
  // `pieceDelay` is the pause between streamed pieces; the first piece goes out at once.
  explicit BuiltinCoach(std::chrono::milliseconds pieceDelay);

  std::unique_ptr<TextStream> decompose(const DecomposeRequest& request) override;
  std::unique_ptr<TextStream> coach(const CoachRequest& request) override;
  std::optional<std::string> emoji(const EmojiRequest& request) override;

 private:
  std::unique_ptr<TextStream> streamOf(const std::string& text) const;

  std::chrono::milliseconds m_pieceDelay;
};

}  // namespace tandrel::ai
