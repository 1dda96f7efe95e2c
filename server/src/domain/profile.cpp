/*
 * Reads and changes an account's profile, meaning the user record and its tips. Each setter
 * validates its input before opening a write transaction. It then writes and reads the result back
 * in that same transaction, so the reply shows the stored state. profileIn is the shared read and
 * refuses a user the store no longer has.
 */
#include "domain/profile.h"

#include "domain/transact.h"
#include "domain/validation.h"

namespace tandrel::domain {
namespace {

using store::Access;
using store::Transaction;

Outcome<Profile> profileIn(Transaction& tx, UserId user) {
  auto found = tx.findUser(user);
  if (!found) {
    // A missing user means the signed-in account no longer exists, so the answer asks for a new
    // sign-in.
    return Error{ErrorCode::Unauthorized, "请先登录"};
  }
  return Profile{std::move(*found), tx.tips(user)};
}

}  // namespace

ProfileService::ProfileService(store::Store& store) : m_store(store) {}

Outcome<Profile> ProfileService::profile(UserId user) {
  return transact<Profile>(m_store, Access::Read, [&](Transaction& tx) { return profileIn(tx, user); });
}

Outcome<Profile> ProfileService::setDescription(UserId user, std::string_view description) {
  if (auto error = checkDescription(description)) {
    return *error;
  }
  return transact<Profile>(m_store, Access::Write, [&](Transaction& tx) {
    tx.setDescription(user, description);
    return profileIn(tx, user);
  });
}

Outcome<std::vector<Tip>> ProfileService::setTips(UserId user, const std::vector<Tip>& tips) {
  if (auto error = checkTips(tips)) {
    return *error;
  }
  return transact<std::vector<Tip>>(m_store, Access::Write, [&](Transaction& tx) -> Outcome<std::vector<Tip>> {
    tx.replaceTips(user, tips);
    // The list is read back after the replace, not echoed from the input.
    return tx.tips(user);
  });
}

Outcome<Profile> ProfileService::setDrawCost(UserId user, std::int64_t cost) {
  if (auto error = checkDrawCost(cost)) {
    return *error;
  }
  return transact<Profile>(m_store, Access::Write, [&](Transaction& tx) {
    // The cast is applied only after checkDrawCost has accepted the value.
    tx.setDrawCost(user, static_cast<int>(cost));
    return profileIn(tx, user);
  });
}

std::string ProfileService::descriptionOf(UserId user) {
  std::string description;
  // Read errors and a missing user both leave the description empty, since the result is ignored.
  m_store.run(Access::Read, [&](Transaction& tx) {
    const auto found = tx.findUser(user);
    if (found && found->description) {
      description = *found->description;
    }
    return true;
  });
  return description;
}

}  // namespace tandrel::domain
