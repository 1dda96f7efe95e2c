#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

namespace tandrel {

// The signed-in flag: true while a non-empty bearer token is held.
class AuthNotifier : public state::Notifier<bool> {
public:
    bool build(state::Ref& ref) override;
};

extern const state::NotifierProvider<AuthNotifier> authProvider;

} // namespace tandrel
