#pragma once

#include "domain/errors.h"
#include "domain/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Limits on what an account may store. Each check gives the refusal to show, or nothing when the input passes.
namespace tandrel::domain {

struct StepDraft {
  std::optional<StepId> id;  // kept when it is a step of the task being changed
  std::string content;
  bool complete = false;
};

struct TaskDraft {
  std::string name;
  std::string content;
  std::optional<std::uint32_t> color;
  std::optional<int> level;
  int status = 0;
  bool daily = false;
  std::vector<std::string> steps;
};

// A change of a task: only the given fields change. A given step list replaces the task's steps.
struct TaskChange {
  std::optional<std::string> name;
  std::optional<std::string> content;
  std::optional<std::uint32_t> color;
  std::optional<int> level;
  std::optional<int> status;
  std::optional<bool> daily;
  bool reopen = false;
  std::optional<std::vector<StepDraft>> steps;
};

namespace limits {
inline constexpr std::size_t kUserNameCharacters = 32;
inline constexpr std::size_t kPasswordCharacters = 128;
inline constexpr std::size_t kTaskNameCharacters = 200;
inline constexpr std::size_t kTaskContentCharacters = 5000;
inline constexpr std::size_t kStepsPerTask = 100;
inline constexpr std::size_t kStepCharacters = 500;
inline constexpr std::size_t kTasksPerCreation = 50;
inline constexpr int kHighestLevel = 5;
inline constexpr std::size_t kPoolEntries = 500;
inline constexpr std::size_t kRewardNameCharacters = 50;
inline constexpr std::size_t kTips = 50;
inline constexpr std::size_t kTipCharacters = 200;
inline constexpr std::size_t kConfirmationCharacters = 50;
inline constexpr std::size_t kDescriptionCharacters = 500;
inline constexpr int kLowestDrawCost = 1;
inline constexpr int kHighestDrawCost = 999;
inline constexpr std::int64_t kLowestBonus = 1;
inline constexpr std::int64_t kHighestBonus = 1000;
}  // namespace limits

// `name` is the trimmed user name.
std::optional<Error> checkUserName(std::string_view name);
std::optional<Error> checkPassword(std::string_view password);
std::optional<Error> checkNewTasks(const std::vector<TaskDraft>& tasks);
std::optional<Error> checkTaskChange(const TaskChange& change);
std::optional<Error> checkPool(const std::vector<std::string>& rewards);
std::optional<Error> checkTips(const std::vector<Tip>& tips);
std::optional<Error> checkDescription(std::string_view description);
std::optional<Error> checkDrawCost(std::int64_t cost);
std::optional<Error> checkBonus(std::int64_t hundredths);

}  // namespace tandrel::domain
