#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records the service keeps for each account. Points are counted in hundredths of a point.
namespace tandrel::domain {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;
using UserId = std::int64_t;
using TaskId = std::int64_t;
using StepId = std::int64_t;
using RewardItemId = std::int64_t;

struct User {
  UserId id = 0;
  std::string name;
  std::optional<std::string> description;
  Instant createdAt;
  std::optional<TaskId> focusTaskId;
  Instant lastFocusAt;
  std::int64_t points = 0;
  int drawCost = 0;
};

// The password hash travels only between the store and the account rules.
struct Credentials {
  UserId userId = 0;
  std::string passwordHash;
};

struct Session {
  UserId userId = 0;
  Instant lastUsedAt;
};

struct Tip {
  std::optional<std::string> content;
  std::optional<std::string> confirmation;
};

struct Step {
  StepId id = 0;  // 0 until the store numbers it
  std::string content;
  bool complete = false;
};

struct Task {
  TaskId id = 0;  // 0 until the store numbers it
  UserId owner = 0;
  std::string name;
  std::string content;
  std::optional<std::uint32_t> color;  // ARGB
  std::optional<int> level;
  int status = 0;  // 0 do now, 1 postponed
  std::int64_t sortIndex = 0;
  bool daily = false;
  Instant createdAt;
  std::optional<Instant> startedAt;
  std::optional<Instant> completedAt;
  std::vector<Step> steps;
};

struct RewardItem {
  RewardItemId id = 0;
  UserId owner = 0;
  std::string name;
  int level = 0;
};

struct RewardPool {
  std::int64_t id = 0;
  UserId owner = 0;
  std::vector<std::string> rewards;  // a name repeated n times has n shares
};

// The notice every signed-in user sees, set by the operator of the service.
struct Announcement {
  std::int64_t id = 0;
  std::string title;
  std::string content;
};

}  // namespace tandrel::domain
