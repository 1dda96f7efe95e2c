/*
 * Defines the two reward holders, the won-items list and the optional pool, declared in their
 * notifier headers.
 */
#include "features/rewards/application/reward_items_notifier.h"
#include "features/rewards/application/reward_pool_notifier.h"

namespace tandrel {

const state::NotifierProvider<RewardItemsNotifier> rewardItemsProvider{"rewardItemsProvider"};
const state::NotifierProvider<RewardPoolNotifier> rewardPoolProvider{"rewardPoolProvider"};

} // namespace tandrel
