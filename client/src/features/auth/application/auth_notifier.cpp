#include "features/auth/application/auth_notifier.h"

#include "core/auth_token_notifier.h"
#include "core/state/container.h"

namespace tandrel {

bool AuthNotifier::build(state::Ref& ref)
{
    const auto& token = ref.watch(authTokenProvider);
    return token.has_value() && !token->isEmpty();
}

const state::NotifierProvider<AuthNotifier> authProvider{"authProvider"};

} // namespace tandrel
