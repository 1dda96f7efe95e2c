#pragma once

#include "core/state/value_provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

class PreferenceStore;

// The operating system's credential store, reduced to what the token needs. Behind an interface so that
// tests (and machines without a secret service) can stand in for it.
class SecretBackend {
public:
    enum class Status { Ok, NotFound, Unavailable, Denied, Failed };

    struct Result {
        Status status = Status::Failed;
        QString value {}; // the secret, for a successful read
        QString error {}; // the backend's own explanation; never holds the secret
    };

    virtual ~SecretBackend() = default;
    virtual QCoro::Task<Result> read(QString key) = 0;
    virtual QCoro::Task<Result> write(QString key, QString value) = 0;
    virtual QCoro::Task<Result> remove(QString key) = 0;
};

// QtKeychain under the service name "Tandrel". On a machine without a secret service every job fails,
// which counts as unavailable.
class KeychainSecretBackend : public SecretBackend {
public:
    QCoro::Task<Result> read(QString key) override;
    QCoro::Task<Result> write(QString key, QString value) override;
    QCoro::Task<Result> remove(QString key) override;
};

// A token that could not be written or removed.
class TokenStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the bearer token lives between runs. The value is at hand synchronously (holders build
// synchronously); changes are written asynchronously.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    virtual std::optional<QString> token() const = 0;
    // Both throw TokenStoreError when the change did not reach the store.
    virtual QCoro::Task<void> save(QString token) = 0;
    virtual QCoro::Task<void> remove() = 0;
};

// The token under the local store's `token` key: only for machines without a credential store.
class PreferenceTokenStore : public TokenStore {
public:
    explicit PreferenceTokenStore(std::shared_ptr<PreferenceStore> preferences);

    std::optional<QString> token() const override;
    QCoro::Task<void> save(QString token) override;
    QCoro::Task<void> remove() override;

private:
    std::shared_ptr<PreferenceStore> m_preferences;
};

// The token in the credential store, with the value read at start-up kept in memory.
class CredentialTokenStore : public TokenStore {
public:
    CredentialTokenStore(std::shared_ptr<SecretBackend> backend, std::optional<QString> token);

    std::optional<QString> token() const override { return m_token; }
    QCoro::Task<void> save(QString token) override;
    QCoro::Task<void> remove() override;

private:
    std::shared_ptr<SecretBackend> m_backend;
    std::optional<QString> m_token;
};

// Key of the token in the credential store and in the local store.
inline constexpr auto kTokenKey = "token";

// Opens the token store once at start-up, before the state container is made:
// - the credential store when it answers; a token left in the local store by a run without one is moved
//   into it (and removed from the local store once moved);
// - the local store's `token` key when no credential store is available.
QCoro::Task<std::shared_ptr<TokenStore>> openTokenStore(std::shared_ptr<PreferenceStore> preferences,
    std::shared_ptr<SecretBackend> backend);

// The token store. Start-up overrides it with the result of openTokenStore; without that override it is
// the local store's `token` key.
extern const state::Provider<std::shared_ptr<TokenStore>> tokenStoreProvider;

} // namespace tandrel
