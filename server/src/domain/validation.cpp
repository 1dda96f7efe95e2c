/*
 * Turns the service's limits into refusals: each public check returns the first validation error
 * for its input, or nothing. Lengths are counted in characters, not bytes, through characterCount.
 * The messages quote the limits as fixed text, so changing a value in limits also needs its
 * message changed. Composite checks run in a fixed order and stop at the first refusal, so a
 * client sees one error at a time.
 */
#include "domain/validation.h"

#include "domain/text.h"

#include <initializer_list>

namespace tandrel::domain {
namespace {

std::optional<Error> checkName(std::string_view name) {
  if (characterCount(name) > limits::kTaskNameCharacters) {
    return Error::validation("任务名称不能超过 200 个字符");
  }
  return std::nullopt;
}

std::optional<Error> checkContent(std::string_view content) {
  if (characterCount(content) > limits::kTaskContentCharacters) {
    return Error::validation("任务内容不能超过 5000 个字符");
  }
  return std::nullopt;
}

// An absent level passes; a given one must lie in 0 to kHighestLevel inclusive.
std::optional<Error> checkLevel(std::optional<int> level) {
  if (level && (*level < 0 || *level > limits::kHighestLevel)) {
    return Error::validation("难度需要在 0 到 5 之间");
  }
  return std::nullopt;
}

// Only 0 and 1 pass, and an absent status passes.
std::optional<Error> checkStatus(std::optional<int> status) {
  if (status && *status != 0 && *status != 1) {
    return Error::validation("状态只能是 0 或 1");
  }
  return std::nullopt;
}

std::optional<Error> checkStepCount(std::size_t count) {
  if (count > limits::kStepsPerTask) {
    return Error::validation("每个任务最多 100 个步骤");
  }
  return std::nullopt;
}

std::optional<Error> checkStep(std::string_view content) {
  if (characterCount(content) > limits::kStepCharacters) {
    return Error::validation("每个步骤不能超过 500 个字符");
  }
  return std::nullopt;
}

// Every check in the list is already evaluated when the list is built; only the first error in
// list order is returned.
std::optional<Error> firstOf(std::initializer_list<std::optional<Error>> checks) {
  for (const auto& check : checks) {
    if (check) {
      return check;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Error> checkUserName(std::string_view name) {
  // Emptiness is tested on bytes and the upper bound on characters; a name of spaces alone arrives
  // here empty and fails.
  if (name.empty() || characterCount(name) > limits::kUserNameCharacters) {
    return Error::validation("用户名需要 1 到 32 个字符");
  }
  if (hasControlCharacters(name)) {
    return Error::validation("用户名不能包含控制字符");
  }
  return std::nullopt;
}

std::optional<Error> checkPassword(std::string_view password) {
  // A password is neither trimmed nor checked for control characters; only its length in
  // characters is bounded.
  if (password.empty() || characterCount(password) > limits::kPasswordCharacters) {
    return Error::validation("密码需要 1 到 128 个字符");
  }
  return std::nullopt;
}

std::optional<Error> checkNewTasks(const std::vector<TaskDraft>& tasks) {
  // An empty batch is refused, as is one over kTasksPerCreation, before any single task is looked
  // at.
  if (tasks.empty()) {
    return Error::validation("没有要创建的任务");
  }
  if (tasks.size() > limits::kTasksPerCreation) {
    return Error::validation("一次最多创建 50 个任务");
  }
  for (const auto& task : tasks) {
    // For each task the order is name, content, level, status, step count, then each step text;
    // the first failing task stops the loop.
    if (auto error = firstOf({checkName(task.name), checkContent(task.content), checkLevel(task.level),
                              checkStatus(task.status), checkStepCount(task.steps.size())})) {
      return error;
    }
    for (const auto& step : task.steps) {
      if (auto error = checkStep(step)) {
        return error;
      }
    }
  }
  return std::nullopt;
}

std::optional<Error> checkTaskChange(const TaskChange& change) {
  // Only the fields the change carries are checked; checkLevel and checkStatus pass an absent
  // value by themselves.
  if (auto error = firstOf({change.name ? checkName(*change.name) : std::nullopt,
                            change.content ? checkContent(*change.content) : std::nullopt, checkLevel(change.level),
                            checkStatus(change.status)})) {
    return error;
  }
  if (change.steps) {
    // The step count is checked before the texts, and step ids are not looked at here.
    if (auto error = checkStepCount(change.steps->size())) {
      return error;
    }
    for (const auto& step : *change.steps) {
      if (auto error = checkStep(step.content)) {
        return error;
      }
    }
  }
  return std::nullopt;
}

std::optional<Error> checkPool(const std::vector<std::string>& rewards) {
  if (rewards.size() > limits::kPoolEntries) {
    return Error::validation("奖池最多 500 个奖励");
  }
  for (const auto& name : rewards) {
    // A reward name made only of white space counts as blank and is refused before its length is
    // checked.
    if (isBlank(name)) {
      return Error::validation("奖励名称不能为空");
    }
    if (characterCount(name) > limits::kRewardNameCharacters) {
      return Error::validation("奖励名称不能超过 50 个字符");
    }
  }
  return std::nullopt;
}

std::optional<Error> checkTips(const std::vector<Tip>& tips) {
  if (tips.size() > limits::kTips) {
    return Error::validation("小贴士最多 50 条");
  }
  for (const auto& tip : tips) {
    // Absent tip texts pass; given ones are bounded separately for content and confirmation.
    if (tip.content && characterCount(*tip.content) > limits::kTipCharacters) {
      return Error::validation("贴士内容不能超过 200 个字符");
    }
    if (tip.confirmation && characterCount(*tip.confirmation) > limits::kConfirmationCharacters) {
      return Error::validation("确认语不能超过 50 个字符");
    }
  }
  return std::nullopt;
}

std::optional<Error> checkDescription(std::string_view description) {
  if (characterCount(description) > limits::kDescriptionCharacters) {
    return Error::validation("个人简介不能超过 500 个字符");
  }
  return std::nullopt;
}

std::optional<Error> checkDrawCost(std::int64_t cost) {
  // Both bounds are inclusive: kLowestDrawCost and kHighestDrawCost themselves pass.
  if (cost < limits::kLowestDrawCost || cost > limits::kHighestDrawCost) {
    return Error::validation("每次抽奖的积分需要在 1 到 999 之间");
  }
  return std::nullopt;
}

std::optional<Error> checkBonus(std::int64_t hundredths) {
  // The value is compared exactly as given, with no scaling, against bounds that are inclusive at
  // both ends.
  if (hundredths < limits::kLowestBonus || hundredths > limits::kHighestBonus) {
    return Error::validation("积分需要在 1 到 1000 之间");
  }
  return std::nullopt;
}

}  // namespace tandrel::domain
