#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QString>

#include <optional>

namespace tandrel {

// The trimmed user name of the last successful sign-in of this run; null after a start with a stored
// token. The cached bundle of any other account is dropped unseen. It survives sign-out on purpose.
class SignedInNameNotifier : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(state::Ref&) override { return std::nullopt; }
};

extern const state::NotifierProvider<SignedInNameNotifier> signedInNameProvider;

} // namespace tandrel
