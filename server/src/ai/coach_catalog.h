#pragma once

#include <array>
#include <string_view>
#include <vector>

// The built-in coach's knowledge: kinds of task recognised by keywords, each with its emoji, usual size,
// the tools a user of that trade may name in their profile, and step templates.
//
// Templates may hold three placeholders: {task} the task as the user named it, {obj} the thing the task is
// about ("季度报告" in "写季度报告"), {tool} the tool to open (from the profile, or the kind's default).
namespace tandrel::ai {

struct StepTemplate {
  // Steps with a rank up to the wanted count are used, in written order: rank 1 (the first, a start under
  // two minutes) and rank 2 (the wrap-up) are always there, higher ranks fill in bigger tasks.
  int rank;
  std::string_view text;
};

struct ToolName {
  std::string_view match;    // lower case, as it may appear in a profile
  std::string_view display;  // as it is written in a step
};

struct StepSet {
  std::vector<std::string_view> keywords;  // empty: the kind's default set
  std::array<StepTemplate, 7> steps;
  std::string_view defaultTool = {};       // these two override the kind's own when set
  std::vector<ToolName> tools = {};
};

struct Category {
  std::string_view id;
  std::vector<std::string_view> keywords;  // lower case
  std::string_view emoji;
  int baseLevel;
  std::string_view defaultTool;
  std::vector<ToolName> tools;
  std::string_view fallbackObject;  // when the name says nothing usable
  std::string_view smallestUnit;    // the smallest bite of a stuck step
  std::string_view doneLook;        // what "done" looks like, for the coach
  std::vector<StepSet> stepSets;    // the last set has no keywords
};

const std::vector<Category>& categories();
const Category& genericCategory();

// The kind of a task: the longest keyword found in the name decides, a keyword that opens the name counting
// one character more (the verb usually leads: "读论文" is reading); the earliest wins a tie. The content is
// looked at only when the name matches nothing; otherwise the generic kind.
const Category& categoryFor(std::string_view name, std::string_view content);

// The step set of the kind that fits the task.
const StepSet& stepSetFor(const Category& category, std::string_view name, std::string_view content);

// The emoji for a task name: a specific one where a keyword calls for it, else the kind's.
std::string_view emojiFor(std::string_view name, const Category& category);

// Words that make a task look bigger or smaller than its kind usually is.
int sizeAdjustment(std::string_view name);

}  // namespace tandrel::ai
