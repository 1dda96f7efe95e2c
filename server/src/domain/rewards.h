#pragma once

#include "domain/clock.h"
#include "domain/draw.h"
#include "domain/errors.h"
#include "store/store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tandrel::domain {

struct DrawResult {
  RewardItem item;
  std::int64_t balance = 0;  // hundredths
  int drawCost = 0;          // whole points
  double probability = 0;    // the won reward's share of the pool, 0 to 1
};

// Points outside of tasks, the reward pool, the inventory and draws.
class RewardService {
 public:
  RewardService(store::Store& store, Clock clock, DrawPicker& picker);

  // Gives the new balance in hundredths.
  Outcome<std::int64_t> addBonus(UserId user, std::int64_t hundredths);
  Outcome<RewardPool> savePool(UserId user, const std::vector<std::string>& rewards);
  Outcome<Done> deleteItem(UserId user, RewardItemId id);
  // Takes the draw cost, picks one pool entry uniformly and puts it into the inventory, all or nothing.
  Outcome<DrawResult> draw(UserId user);

 private:
  store::Store& m_store;
  Clock m_clock;
  DrawPicker& m_picker;
};

}  // namespace tandrel::domain
