#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

namespace tandrel {

// True while the task detail view runs an AI step breakdown.
class AiProcessingNotifier : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return false; }
};

extern const state::NotifierProvider<AiProcessingNotifier> aiProcessingProvider;

} // namespace tandrel
