#include "core/auth_token_notifier.h"

#include "core/state/container.h"

namespace tandrel {

std::optional<QString> AuthTokenNotifier::build(state::Ref& ref)
{
    m_store = ref.watch(tokenStoreProvider);
    return m_store->token();
}

QCoro::Task<void> AuthTokenNotifier::set(QString token)
{
    // The notifier may be reset while the store is written; only the store is used after the wait.
    const std::shared_ptr<TokenStore> store = m_store;
    setState(token);
    co_await store->save(token);
}

QCoro::Task<void> AuthTokenNotifier::clear()
{
    const std::shared_ptr<TokenStore> store = m_store;
    setState(std::nullopt);
    co_await store->remove();
}

const state::NotifierProvider<AuthTokenNotifier> authTokenProvider{"authTokenProvider"};

} // namespace tandrel
