#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

namespace tandrel {

// Index of the selected home tab.
class HomeTabIndexNotifier : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
};

extern const state::NotifierProvider<HomeTabIndexNotifier> homeTabIndexProvider;

} // namespace tandrel
