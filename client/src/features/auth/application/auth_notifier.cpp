/*
 * Holds the signed-in flag, derived from the stored bearer token, and runs sign-in, registration
 * and sign-out through the auth repository and the state container. login turns repository
 * failures into outcomes, records the trimmed name, then stores the token, which rebuilds this
 * holder. logout clears the token and resets each account-bound holder. Each coroutine keeps a
 * shared_from_this reference so the notifier stays alive across its suspensions.
 */
#include "features/auth/application/auth_notifier.h"

#include "core/auth_token_notifier.h"
#include "core/state/container.h"
#include "data/repositories/auth_repository.h"
#include "features/home/application/home_tab_index.h"
#include "features/rewards/application/reward_items_notifier.h"
#include "features/rewards/application/reward_pool_notifier.h"
#include "features/tips/application/tips_state_notifier.h"
#include "features/todos/application/ai_processing_notifier.h"
#include "features/todos/application/emoji_pending_notifier.h"
#include "features/todos/application/focus_todo_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/server_clock.h"
#include "features/todos/application/todos_notifier.h"
#include "features/user/application/current_user.h"
#include "features/user/application/signed_in_name.h"

namespace tandrel {

namespace {
// These statuses mean the service refused the request itself; any other AuthException status is
// reported as offline.
constexpr int kUnauthorized = 401;
constexpr int kBadRequest = 400;
constexpr int kConflict = 409;
} // namespace

// Watching the token makes this flag rebuild whenever the token is stored or cleared. An empty
// token string counts as signed out, the same as no token.
bool AuthNotifier::build(state::Ref& ref)
{
    const auto& token = ref.watch(authTokenProvider);
    return token.has_value() && !token->isEmpty();
}

QCoro::Task<AuthOutcome> AuthNotifier::login(QString username, QString password)
{
    // Storing the token rebuilds this holder, so the container is held on to, not the notifier's state.
    auto self = shared_from_this();
    state::Container& holders = container();
    QString token;
    try {
        // The repository is read through the container captured before the await, not through this
        // holder's state, which storing the token replaces.
        token = co_await holders.read(authRepositoryProvider)->login(username, password);
    } catch (const AuthException& error) {
        // Only 401 means wrong credentials. For example, a 500 or a failure without any status
        // yields offline.
        co_return error.statusCode() == kUnauthorized ? AuthOutcome::rejected : AuthOutcome::offline;
    }
    // The name is set before the token is awaited, so it is already in place when the token store
    // flips the flag to true.
    holders.notifier(signedInNameProvider)->setState(username.trimmed());
    co_await holders.notifier(authTokenProvider)->set(token);
    co_return AuthOutcome::success;
}

QCoro::Task<AuthOutcome> AuthNotifier::registerAccount(QString username, QString password)
{
    auto self = shared_from_this();
    try {
        // No token is stored here, so a successful registration leaves the user signed out.
        co_await container().read(authRepositoryProvider)->registerUser(username, password);
    } catch (const AuthException& error) {
        const auto status = error.statusCode();
        // A 400 or a 409 means the name or input was refused; everything else counts as offline.
        co_return status == kBadRequest || status == kConflict ? AuthOutcome::rejected : AuthOutcome::offline;
    }
    co_return AuthOutcome::success;
}

QCoro::Task<void> AuthNotifier::logout()
{
    auto self = shared_from_this();
    state::Container& holders = container();
    // The token goes first, so the signed-in flag turns false before anything else is cleared; the
    // holders are reset before the store write is awaited, so a late answer finds them replaced already.
    QCoro::Task<void> cleared = holders.notifier(authTokenProvider)->clear();
    holders.notifier(currentUserProvider)->setState(std::nullopt);
    holders.reset(todosProvider);
    holders.reset(focusTodoProvider);
    holders.reset(pointsProvider);
    holders.reset(tipsStateProvider);
    holders.reset(homeTabIndexProvider);
    holders.reset(aiProcessingProvider);
    holders.reset(emojiPendingProvider);
    holders.reset(serverClockProvider);
    holders.reset(rewardItemsProvider);
    holders.reset(rewardPoolProvider);
    co_await std::move(cleared);
}

// The string is the provider's name inside the state container.
const state::NotifierProvider<AuthNotifier> authProvider{"authProvider"};

} // namespace tandrel
