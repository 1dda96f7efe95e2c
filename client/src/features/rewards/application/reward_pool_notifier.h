#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "data/models/reward_pool.h"

#include <optional>

namespace tandrel {

// The user's reward pool, or none before the first bundle and after sign-out.
class RewardPoolNotifier : public state::Notifier<std::optional<RewardPool>> {
public:
    std::optional<RewardPool> build(state::Ref&) override { return std::nullopt; }
};

extern const state::NotifierProvider<RewardPoolNotifier> rewardPoolProvider;

} // namespace tandrel
