/*
 * Holds the won reward items as a list that starts empty on build and is replaced wholesale by
 * setAll.
 */
#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "data/models/reward_item.h"

#include <QList>

namespace tandrel {

// The inventory of won rewards.
class RewardItemsNotifier : public state::Notifier<QList<RewardItem>> {
public:
    QList<RewardItem> build(state::Ref&) override { return {}; }

    // Replaces the whole list; there is no per-item update.
    void setAll(QList<RewardItem> items) { setState(std::move(items)); }
};

extern const state::NotifierProvider<RewardItemsNotifier> rewardItemsProvider;

} // namespace tandrel
