#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"
#include "data/models/user.h"

#include <optional>

namespace tandrel {

// The signed-in account as the last bundle (or the profile screen) gave it; null when unknown or signed out.
class CurrentUserNotifier : public state::Notifier<std::optional<User>> {
public:
    std::optional<User> build(state::Ref&) override { return std::nullopt; }
};

extern const state::NotifierProvider<CurrentUserNotifier> currentUserProvider;

} // namespace tandrel
