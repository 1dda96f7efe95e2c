#pragma once

#include "domain/errors.h"
#include "store/store.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tandrel::domain {

struct Profile {
  User user;
  std::vector<Tip> tips;
};

// The account's own settings: description, tips and the cost of a draw.
class ProfileService {
 public:
  explicit ProfileService(store::Store& store);

  Outcome<Profile> profile(UserId user);
  Outcome<Profile> setDescription(UserId user, std::string_view description);
  // Replaces the whole list.
  Outcome<std::vector<Tip>> setTips(UserId user, const std::vector<Tip>& tips);
  Outcome<Profile> setDrawCost(UserId user, std::int64_t cost);
  // Empty when the user has written none.
  std::string descriptionOf(UserId user);

 private:
  store::Store& m_store;
};

}  // namespace tandrel::domain
