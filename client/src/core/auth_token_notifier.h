#pragma once

#include "core/secret_store.h"
#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace tandrel {

// The bearer token of the signed-in account, or null when signed out. The in-memory state changes first,
// so the next request and the signed-in flag see it before the store has been written.
class AuthTokenNotifier : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(state::Ref& ref) override;

    // Throws TokenStoreError when the token could not be stored; the state has changed all the same.
    QCoro::Task<void> set(QString token);
    QCoro::Task<void> clear();

private:
    std::shared_ptr<TokenStore> m_store;
};

extern const state::NotifierProvider<AuthTokenNotifier> authTokenProvider;

} // namespace tandrel
