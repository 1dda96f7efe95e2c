/*
 * Handles bonus points, the reward pool, inventory items and draws for one account, each inside a
 * store transaction. draw does its checks, spends the points and records the won item in a single
 * write transaction, with the random choice coming from the shared DrawPicker. Balances are kept
 * in hundredths, while draw costs are whole points.
 */
#include "domain/rewards.h"

#include "domain/points.h"
#include "domain/transact.h"
#include "domain/validation.h"

#include <algorithm>

namespace tandrel::domain {
namespace {

using store::Access;
using store::Transaction;

}  // namespace

RewardService::RewardService(store::Store& store, Clock clock, DrawPicker& picker)
    : m_store(store), m_clock(std::move(clock)), m_picker(picker) {}

Outcome<std::int64_t> RewardService::addBonus(UserId user, std::int64_t hundredths) {
  if (auto error = checkBonus(hundredths)) {
    return *error;
  }
  const Instant now = m_clock();
  return transact<std::int64_t>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<std::int64_t> {
    // The points are added first and the user is read afterwards, so the balance returned includes
    // the bonus.
    tx.addPoints(user, hundredths, points::kReasonBonus, now);
    const auto found = tx.findUser(user);
    if (!found) {
      return Error{ErrorCode::Unauthorized, "请先登录"};
    }
    return found->points;
  });
}

Outcome<RewardPool> RewardService::savePool(UserId user, const std::vector<std::string>& rewards) {
  if (auto error = checkPool(rewards)) {
    return *error;
  }
  return transact<RewardPool>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<RewardPool> {
    tx.replacePool(user, rewards);
    return tx.pool(user);
  });
}

Outcome<Done> RewardService::deleteItem(UserId user, RewardItemId id) {
  return transact<Done>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<Done> {
    // A false result from deleteRewardItem, for an id that is absent or another user's, is
    // answered as an unknown reward.
    if (!tx.deleteRewardItem(user, id)) {
      return Error::rewardNotFound();
    }
    return Done{};
  });
}

Outcome<DrawResult> RewardService::draw(UserId user) {
  const Instant now = m_clock();
  return transact<DrawResult>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<DrawResult> {
    const auto found = tx.findUser(user);
    if (!found) {
      return Error{ErrorCode::Unauthorized, "请先登录"};
    }
    const RewardPool pool = tx.pool(user);
    if (pool.rewards.empty()) {
      return Error{ErrorCode::PoolEmpty, "奖池是空的，先添加奖励"};
    }
    // The cost is compared in hundredths; a cost of 50 is 5000 hundredths.
    const std::int64_t cost = found->drawCost * points::kHundredths;
    if (found->points < cost) {
      // With a cost of 50 and a balance of 3250 hundredths, the whole points are 32, so the
      // message reports 18 missing.
      const std::int64_t missing = found->drawCost - points::wholePoints(found->points);
      return Error{ErrorCode::InsufficientPoints, std::string("积分不足，还差 ") + std::to_string(missing) + " 分"};
    }
    // The reference stays valid because the pool lives until the transaction callback returns.
    const std::string& name = pool.rewards[m_picker.pick(pool.rewards.size())];
    // Entries with the same name are counted together, so a name listed 3 times in a 20-entry pool
    // has 3 shares, a probability of 0.15 and rarity level 1.
    const auto shares = static_cast<std::size_t>(std::count(pool.rewards.begin(), pool.rewards.end(), name));
    tx.addPoints(user, -cost, points::kReasonDraw, now);
    DrawResult result;
    result.item = tx.insertRewardItem(user, name, rarityLevel(shares, pool.rewards.size()), now);
    // The balance is worked out from the value read in this transaction, not read again after the
    // deduction.
    result.balance = found->points - cost;
    result.drawCost = found->drawCost;
    result.probability = static_cast<double>(shares) / static_cast<double>(pool.rewards.size());
    return result;
  });
}

}  // namespace tandrel::domain
