#pragma once

#include "domain/calendar.h"
#include "domain/clock.h"
#include "domain/errors.h"
#include "domain/validation.h"
#include "store/store.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tandrel::domain {

struct PointsEntry {
  int delta = 0;  // whole points
  std::string reason;
};

struct Creation {
  std::vector<Task> tasks;
  int pointsDelta = 0;       // whole points
  std::int64_t balance = 0;  // hundredths
};

struct Completion {
  Task task;
  int pointsDelta = 0;       // whole points
  std::int64_t balance = 0;  // hundredths
  std::vector<PointsEntry> breakdown;
};

// Everything the application needs to show an account on one day.
struct Bundle {
  User user;
  std::vector<Tip> tips;
  std::vector<Task> tasks;  // open ones and those completed that day, highest sort index first
  std::vector<RewardItem> rewardItems;
  RewardPool pool;
  Instant time;
};

// Tasks, their steps, completion and its points, the focus mark and the daily reset.
class TaskService {
 public:
  TaskService(store::Store& store, Clock clock, const ServiceCalendar& calendar);

  Outcome<Creation> create(UserId user, const std::vector<TaskDraft>& drafts);
  Outcome<Task> get(UserId user, TaskId id);
  Outcome<Task> change(UserId user, TaskId id, const TaskChange& change);
  Outcome<Completion> complete(UserId user, TaskId id);
  Outcome<Completion> completeStep(UserId user, TaskId id, StepId step);
  // Nothing clears the mark.
  Outcome<Done> setFocus(UserId user, std::optional<TaskId> id);
  // Tasks of other users in the list are skipped.
  Outcome<Done> reorder(UserId user, const std::vector<std::pair<TaskId, std::int64_t>>& sortIndexes);
  Outcome<Done> remove(UserId user, TaskId id);
  Outcome<std::vector<Task>> completed(UserId user);
  // Reopens daily tasks completed before `day` first.
  Outcome<Bundle> bundle(UserId user, std::chrono::year_month_day day);

 private:
  store::Store& m_store;
  Clock m_clock;
  const ServiceCalendar& m_calendar;
};

}  // namespace tandrel::domain
