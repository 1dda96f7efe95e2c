#pragma once

#include "core/state/notifier.h"
#include "core/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace tandrel {

// How a sign-in or registration attempt ended.
enum class AuthOutcome {
    success,
    rejected, // the service refused the credentials or the name
    offline, // anything else: no connection, time-out, unexpected status or answer
};

// The signed-in flag: true while a non-empty bearer token is held.
class AuthNotifier : public state::Notifier<bool>, public std::enable_shared_from_this<AuthNotifier> {
public:
    bool build(state::Ref& ref) override;

    // Signs in with the user name as given (callers trim it) and stores the token.
    QCoro::Task<AuthOutcome> login(QString username, QString password);
    // Creates the account; does not sign in by itself.
    QCoro::Task<AuthOutcome> registerAccount(QString username, QString password);
    // Drops the token and resets every holder of the account. The cached bundle stays on disk.
    QCoro::Task<void> logout();
};

extern const state::NotifierProvider<AuthNotifier> authProvider;

} // namespace tandrel
