/*
 * Carries out one user's task operations. Most run inside a store transaction through transact, so
 * a returned error rolls back whatever the lambda already wrote. Drafts and changes are checked by
 * the validation functions before any transaction opens. Operations that stamp times read the
 * clock once, before the transaction. Creating tasks and completing tasks or steps add points in
 * hundredths and report the balance read afterwards in the same transaction. Completing or
 * removing a task drops the focus mark when it pointed at that task. bundle reopens daily tasks
 * finished on earlier days before it reads a day's view.
 */
#include "domain/tasks.h"

#include "domain/points.h"
#include "domain/transact.h"

#include <algorithm>
#include <unordered_set>

namespace tandrel::domain {
namespace {

using store::Access;
using store::Transaction;

// A user the store cannot find reads as a zero balance rather than an error; the value is the
// stored one, in hundredths.
std::int64_t balanceOf(Transaction& tx, UserId user) {
  const auto found = tx.findUser(user);
  return found ? found->points : 0;
}

// Steps whose ids belong to the task keep them (each id once); every other step is new.
std::vector<Step> stepsFrom(const std::vector<Step>& current, const std::vector<StepDraft>& drafts) {
  // Each id is erased when a draft claims it, so a second draft with the same id gets no id.
  // Example: with current ids 4 and 7, drafts with ids 7, 7, 9 and none give 7, 0, 0, 0.
  std::unordered_set<StepId> available;
  for (const auto& step : current) {
    available.insert(step.id);
  }
  std::vector<Step> steps;
  steps.reserve(drafts.size());
  for (const auto& draft : drafts) {
    // Zero marks a step without a kept id. A draft id that is not one of this task's current steps
    // is dropped here.
    StepId id = 0;
    if (draft.id && available.erase(*draft.id) > 0) {
      id = *draft.id;
    }
    steps.push_back(Step{id, draft.content, draft.complete});
  }
  return steps;
}

// Only a mark pointing at this task is cleared. The last focus time is written back unchanged, so
// clearing leaves it as it was.
void clearFocusIf(Transaction& tx, UserId user, TaskId task) {
  const auto found = tx.findUser(user);
  if (found && found->focusTaskId == task) {
    tx.setFocus(user, std::nullopt, found->lastFocusAt);
  }
}

}  // namespace

TaskService::TaskService(store::Store& store, Clock clock, const ServiceCalendar& calendar)
    : m_store(store), m_clock(std::move(clock)), m_calendar(calendar) {}

Outcome<Creation> TaskService::create(UserId user, const std::vector<TaskDraft>& drafts) {
  // Validation runs before the clock is read and before any transaction opens, so a refused batch
  // touches nothing.
  if (auto error = checkNewTasks(drafts)) {
    return *error;
  }
  const Instant now = m_clock();
  // The creation reward counts what was recorded within the calendar day that contains now, not a
  // rolling period.
  const DayRange today = m_calendar.rangeOfDayContaining(now);
  return transact<Creation>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Creation> {
    Creation creation;
    // A batch lands on top of the list, every task of it at the same position, as the application shows it.
    const std::int64_t top = tx.highestSortIndex(user) + 1;
    for (const auto& draft : drafts) {
      Task task;
      task.owner = user;
      task.name = draft.name;
      task.content = draft.content;
      task.color = draft.color;
      task.level = draft.level;
      task.status = draft.status;
      task.daily = draft.daily;
      task.sortIndex = top;
      task.createdAt = now;
      // Every new step starts open with id 0; the draft's steps are plain texts with no completion
      // flag.
      for (const auto& content : draft.steps) {
        task.steps.push_back(Step{0, content, false});
      }
      tx.insertTask(task);
      creation.tasks.push_back(std::move(task));
    }
    // Each rewarded creation is recorded as exactly one whole point. The day's recorded hundredths
    // divided by kHundredths is therefore the number of creations already rewarded today.
    const auto rewardedToday = tx.pointsRecorded(user, points::kReasonCreate, today.begin, today.end) / points::kHundredths;
    // max keeps the remainder from going negative. Example: with an allowance of 5 and 3 already
    // rewarded, a batch of 4 earns 2, and a later batch that day earns 0.
    const auto stillRewarded = std::max<std::int64_t>(0, points::kRewardedCreationsPerDay - rewardedToday);
    creation.pointsDelta = static_cast<int>(std::min<std::int64_t>(stillRewarded, static_cast<std::int64_t>(drafts.size())));
    // No zero-point record is written once the allowance is used up.
    if (creation.pointsDelta > 0) {
      tx.addPoints(user, creation.pointsDelta * points::kHundredths, points::kReasonCreate, now);
    }
    // The balance is read after addPoints in the same transaction, so it includes this batch's
    // reward.
    creation.balance = balanceOf(tx, user);
    return creation;
  });
}

Outcome<Task> TaskService::get(UserId user, TaskId id) {
  // The transaction is read-only, and a missing task is its only refusal.
  return transact<Task>(m_store, Access::Read, [&](Transaction& tx) -> Outcome<Task> {
    auto task = tx.findTask(user, id);
    if (!task) {
      return Error::taskNotFound();
    }
    return std::move(*task);
  });
}

Outcome<Task> TaskService::change(UserId user, TaskId id, const TaskChange& change) {
  if (auto error = checkTaskChange(change)) {
    return *error;
  }
  return transact<Task>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Task> {
    auto found = tx.findTask(user, id);
    if (!found) {
      return Error::taskNotFound();
    }
    Task& task = *found;
    // Each field changes only when given. Colour and level are assigned from the optional, but
    // only when it holds a value, so a change can replace them and never clear them.
    if (change.name) {
      task.name = *change.name;
    }
    if (change.content) {
      task.content = *change.content;
    }
    if (change.color) {
      task.color = change.color;
    }
    if (change.level) {
      task.level = change.level;
    }
    if (change.status) {
      task.status = *change.status;
    }
    if (change.daily) {
      task.daily = *change.daily;
    }
    // Reopening only clears the completion time; status and steps stay as they are, unlike the
    // daily reset in bundle.
    if (change.reopen) {
      task.completedAt.reset();
    }
    // The task row is written first, and the steps only when a list was given; without a list, the
    // task's current steps come back unchanged.
    tx.updateTask(task);
    if (change.steps) {
      // The completion flag of each step is taken as the draft sent it, and ids are kept only
      // under stepsFrom's rule.
      task.steps = stepsFrom(task.steps, *change.steps);
      tx.replaceSteps(task.id, task.steps);
    }
    return std::move(task);
  });
}

Outcome<Completion> TaskService::complete(UserId user, TaskId id) {
  const Instant now = m_clock();
  return transact<Completion>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Completion> {
    auto found = tx.findTask(user, id);
    if (!found) {
      return Error::taskNotFound();
    }
    Task& task = *found;
    // A second completion is refused before anything is written, so the task's points are paid
    // once per completion; reopening through change allows another.
    if (task.completedAt) {
      return Error{ErrorCode::TaskAlreadyCompleted, "这个任务已经完成了"};
    }
    // Steps still open are closed with the task; they earn nothing of their own.
    task.completedAt = now;
    for (auto& step : task.steps) {
      step.complete = true;
    }
    // The task and its now all-complete steps are both stored before any points are added.
    tx.updateTask(task);
    tx.replaceSteps(task.id, task.steps);
    // earned is in whole points. The stored amount is earned times kHundredths, while the reply
    // carries earned as it is and the balance in hundredths.
    const int earned = points::forTask(task.level);
    tx.addPoints(user, earned * points::kHundredths, points::kReasonTask, now);
    // Completing the focused task leaves the user without a focus mark.
    clearFocusIf(tx, user, task.id);
    const std::int64_t balance = balanceOf(tx, user);
    return Completion{std::move(task), earned, balance, {PointsEntry{earned, std::string(points::kReasonTask)}}};
  });
}

Outcome<Completion> TaskService::completeStep(UserId user, TaskId id, StepId stepId) {
  const Instant now = m_clock();
  return transact<Completion>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Completion> {
    auto found = tx.findTask(user, id);
    if (!found) {
      return Error::taskNotFound();
    }
    Task& task = *found;
    // The step is searched only among this task's steps, so the id of a step of another task reads
    // as not found.
    auto step = std::find_if(task.steps.begin(), task.steps.end(), [&](const Step& s) { return s.id == stepId; });
    if (step == task.steps.end()) {
      return Error::subtaskNotFound();
    }
    if (step->complete) {
      return Error{ErrorCode::SubtaskAlreadyCompleted, "这个步骤已经完成了"};
    }
    // The last open step leaves the task open: finishing the task is the user's own, separate act.
    step->complete = true;
    // Only the steps are rewritten; the task row, including completedAt, is not touched.
    tx.replaceSteps(task.id, task.steps);
    // Step points come from the task's level and follow the same whole-point and hundredths scheme
    // as complete.
    const int earned = points::forStep(task.level);
    tx.addPoints(user, earned * points::kHundredths, points::kReasonStep, now);
    const std::int64_t balance = balanceOf(tx, user);
    return Completion{std::move(task), earned, balance, {PointsEntry{earned, std::string(points::kReasonStep)}}};
  });
}

Outcome<Done> TaskService::setFocus(UserId user, std::optional<TaskId> id) {
  const Instant now = m_clock();
  return transact<Done>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Done> {
    // A missing id clears the mark and keeps the last focus time. now is written only when the
    // user record cannot be found.
    if (!id) {
      const auto found = tx.findUser(user);
      tx.setFocus(user, std::nullopt, found ? found->lastFocusAt : now);
      return Done{};
    }
    auto task = tx.findTask(user, *id);
    if (!task) {
      return Error::taskNotFound();
    }
    // startedAt is stamped the first time a task gets focus; later focus never moves it.
    if (!task->startedAt) {
      task->startedAt = now;
      tx.updateTask(*task);
    }
    // Focusing a task also sets the last focus time to now.
    tx.setFocus(user, *id, now);
    return Done{};
  });
}

Outcome<Done> TaskService::reorder(UserId user, const std::vector<std::pair<TaskId, std::int64_t>>& sortIndexes) {
  return transact<Done>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Done> {
    // Pairs are written in the given order, with no existence check here and no error for an id
    // that matches nothing.
    for (const auto& [id, sortIndex] : sortIndexes) {
      tx.setSortIndex(user, id, sortIndex);
    }
    return Done{};
  });
}

Outcome<Done> TaskService::remove(UserId user, TaskId id) {
  return transact<Done>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Done> {
    // deleteTask reports whether a task was removed; false becomes a not-found refusal.
    if (!tx.deleteTask(user, id)) {
      return Error::taskNotFound();
    }
    // The mark is cleared after the delete so it cannot keep pointing at a removed task.
    clearFocusIf(tx, user, id);
    return Done{};
  });
}

Outcome<std::vector<Task>> TaskService::completed(UserId user) {
  return transact<std::vector<Task>>(m_store, Access::Read,
                                     [&](Transaction& tx) -> Outcome<std::vector<Task>> { return tx.completedTasks(user); });
}

Outcome<Bundle> TaskService::bundle(UserId user, std::chrono::year_month_day day) {
  const DayRange range = m_calendar.rangeOf(day);
  bool reopenDue = false;
  // A read-only first pass asks whether any daily task was completed before the day begins.
  // Returning true ends the run normally, as transact does for a value.
  m_store.run(Access::Read, [&](Transaction& tx) {
    reopenDue = !tx.dailyTasksCompletedBefore(user, range.begin).empty();
    return true;
  });
  // Checked before writing, so the usual bundle request stays a pure read.
  if (reopenDue) {
    // The query is repeated inside the write. Each matching task is fully reset: completion time
    // cleared, status back to 0 and every step open.
    m_store.run(Access::Write, [&](Transaction& tx) {
      for (auto& task : tx.dailyTasksCompletedBefore(user, range.begin)) {
        task.completedAt.reset();
        task.status = 0;
        for (auto& step : task.steps) {
          step.complete = false;
        }
        tx.updateTask(task);
        tx.replaceSteps(task.id, task.steps);
      }
      return true;
    });
  }
  // The view is read in a separate transaction after any reset, so the reopened tasks appear as
  // open.
  return transact<Bundle>(m_store, Access::Read, [&](Transaction& tx) -> Outcome<Bundle> {
    auto found = tx.findUser(user);
    // A missing user is answered as unauthorized, not as not found.
    if (!found) {
      return Error{ErrorCode::Unauthorized, "请先登录"};
    }
    Bundle bundle;
    bundle.user = std::move(*found);
    bundle.tips = tx.tips(user);
    bundle.tasks = tx.openOrCompletedBetween(user, range.begin, range.end);
    bundle.rewardItems = tx.rewardItems(user);
    bundle.pool = tx.pool(user);
    // The clock is read again here, so time is the moment the bundle was assembled, not the moment
    // the reset ran.
    bundle.time = m_clock();
    return bundle;
  });
}

}  // namespace tandrel::domain
