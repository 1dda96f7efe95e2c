#pragma once

#include "domain/records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One storage interface for every backend. Each call of Store::run is one transaction on one connection;
// the rules of the service decide what happens inside it, the store only reads and writes rows.
namespace tandrel::store {

using domain::Credentials;
using domain::Instant;
using domain::RewardItem;
using domain::RewardItemId;
using domain::RewardPool;
using domain::Session;
using domain::Task;
using domain::TaskId;
using domain::Tip;
using domain::User;
using domain::UserId;

struct NewUser {
  std::string name;
  std::string passwordHash;
  Instant createdAt;
  int drawCost = 0;
};

class Transaction {
 public:
  virtual ~Transaction() = default;

  // Accounts and sessions. insertUser gives nothing when the name is taken.
  virtual std::optional<UserId> insertUser(const NewUser& user) = 0;
  virtual std::optional<Credentials> findCredentials(std::string_view name) = 0;
  virtual std::optional<User> findUser(UserId id) = 0;
  virtual void insertSession(std::string_view tokenHash, UserId user, Instant now) = 0;
  virtual std::optional<Session> findSession(std::string_view tokenHash) = 0;
  virtual void touchSession(std::string_view tokenHash, Instant now) = 0;
  virtual void deleteSession(std::string_view tokenHash) = 0;
  virtual int countLoginFailures(std::string_view name, Instant since) = 0;
  virtual void recordLoginFailure(std::string_view name, Instant at) = 0;
  virtual void forgetLoginFailures(std::string_view name, Instant before) = 0;
  virtual void deleteSessionsUnusedSince(UserId user, Instant before) = 0;

  // Profile.
  virtual void setDescription(UserId user, std::string_view description) = 0;
  virtual void setDrawCost(UserId user, int cost) = 0;
  virtual void setFocus(UserId user, std::optional<TaskId> task, Instant at) = 0;
  virtual std::vector<Tip> tips(UserId user) = 0;
  virtual void replaceTips(UserId user, const std::vector<Tip>& tips) = 0;

  // Points: changes the balance and records the change with its reason.
  virtual void addPoints(UserId user, std::int64_t hundredths, std::string_view reason, Instant at) = 0;
  // Sum of the changes with this reason recorded in [from, to).
  virtual std::int64_t pointsRecorded(UserId user, std::string_view reason, Instant from, Instant to) = 0;

  // Tasks come with their steps in order. insertTask and replaceSteps number every step whose id is 0 and
  // write the numbers back; a step with an id keeps it.
  virtual void insertTask(Task& task) = 0;
  virtual std::optional<Task> findTask(UserId user, TaskId id) = 0;
  // Open tasks and the tasks completed in [from, to), by sort index, highest first.
  virtual std::vector<Task> openOrCompletedBetween(UserId user, Instant from, Instant to) = 0;
  // Completed tasks, most recently completed first.
  virtual std::vector<Task> completedTasks(UserId user) = 0;
  virtual std::vector<Task> dailyTasksCompletedBefore(UserId user, Instant before) = 0;
  // Writes every field of the task but its steps.
  virtual void updateTask(const Task& task) = 0;
  virtual void replaceSteps(TaskId task, std::vector<domain::Step>& steps) = 0;
  virtual bool deleteTask(UserId user, TaskId id) = 0;
  virtual std::int64_t highestSortIndex(UserId user) = 0;
  // Ignores a task of another user.
  virtual void setSortIndex(UserId user, TaskId id, std::int64_t sortIndex) = 0;

  // Rewards.
  virtual RewardPool pool(UserId user) = 0;
  virtual void replacePool(UserId user, const std::vector<std::string>& rewards) = 0;
  virtual std::vector<RewardItem> rewardItems(UserId user) = 0;
  virtual RewardItem insertRewardItem(UserId user, std::string_view name, int level, Instant at) = 0;
  virtual bool deleteRewardItem(UserId user, RewardItemId id) = 0;
};

enum class Access { Read, Write };

class Store {
 public:
  virtual ~Store() = default;

  // Runs `work` in one transaction. It commits when `work` returns true and rolls back when it returns false
  // or throws. Write transactions of concurrent callers run one after the other.
  virtual void run(Access access, const std::function<bool(Transaction&)>& work) = 0;
};

}  // namespace tandrel::store
