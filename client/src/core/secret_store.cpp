/*
 * Keeps the bearer token either in the operating system's credential store through QtKeychain or
 * under the local preference store's token key. KeychainSecretBackend turns each read, write or
 * delete into a keychain job, run by one coroutine that maps keychain errors onto a small status
 * set. openTokenStore reads both places once at start-up, picks a store from the credential
 * store's status and moves a leftover local token across. CredentialTokenStore keeps the token in
 * memory so that token() answers synchronously, while save and remove await the backend.
 */
#include "core/secret_store.h"

#include "core/core_providers.h"
#include "core/http_client.h"
#include "core/state/container.h"
#include "core/storage.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

// Every job is filed under this service name together with its key.
const QString kService = u"Tandrel"_s;

// Maps keychain errors onto five statuses. A missing backend, an unimplemented call or an
// unspecified error counts as unavailable, which makes openTokenStore fall back to the local
// store. CouldNotDeleteEntry ends as Failed.
SecretBackend::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretBackend::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretBackend::Status::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        return SecretBackend::Status::Unavailable;
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
        return SecretBackend::Status::Denied;
    case QKeychain::CouldNotDeleteEntry:
        break;
    }
    return SecretBackend::Status::Failed;
}

// Runs a keychain job to its end, then disposes of it.
QCoro::Task<SecretBackend::Result> run(QKeychain::Job* job)
{
    // With auto-deletion off, the job's error and data can still be read after finished;
    // deleteLater disposes of it afterwards.
    job->setAutoDelete(false);
    // Listening before the start, in case a backend finishes at once.
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    SecretBackend::Result result{.status = statusOf(job->error()), .value = {}, .error = job->errorString()};
    // Only a successful read job carries a value; for write and delete jobs the cast yields null
    // and value stays empty.
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job); read != nullptr && result.status == SecretBackend::Status::Ok)
        result.value = read->textData();
    job->deleteLater();
    co_return result;
}

// Built once from the header's Latin-1 constant, so both stores use the same key text.
const QString kTokenKeyText = QString::fromLatin1(kTokenKey);

} // namespace

QCoro::Task<SecretBackend::Result> KeychainSecretBackend::read(QString key)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    co_return co_await run(job);
}

QCoro::Task<SecretBackend::Result> KeychainSecretBackend::write(QString key, QString value)
{
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(value);
    co_return co_await run(job);
}

QCoro::Task<SecretBackend::Result> KeychainSecretBackend::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    co_return co_await run(job);
}

PreferenceTokenStore::PreferenceTokenStore(std::shared_ptr<PreferenceStore> preferences)
    : m_preferences(std::move(preferences))
{
}

std::optional<QString> PreferenceTokenStore::token() const
{
    return m_preferences->getString(kTokenKeyText);
}

QCoro::Task<void> PreferenceTokenStore::save(QString token)
{
    // A false from setString becomes a thrown error, so the caller learns that the change did not
    // persist.
    if (!m_preferences->setString(kTokenKeyText, token))
        throw TokenStoreError("the token could not be written to the local store");
    co_return;
}

QCoro::Task<void> PreferenceTokenStore::remove()
{
    if (!m_preferences->remove(kTokenKeyText))
        throw TokenStoreError("the token could not be removed from the local store");
    co_return;
}

CredentialTokenStore::CredentialTokenStore(std::shared_ptr<SecretBackend> backend, std::optional<QString> token)
    : m_backend(std::move(backend)), m_token(std::move(token))
{
}

QCoro::Task<void> CredentialTokenStore::save(QString token)
{
    // The in-memory token changes before the write, so token() returns the new value even when the
    // write then throws.
    m_token = token;
    const auto result = co_await m_backend->write(kTokenKeyText, token);
    if (result.status != SecretBackend::Status::Ok)
        throw TokenStoreError("the token could not be written to the credential store: " + result.error.toStdString());
}

QCoro::Task<void> CredentialTokenStore::remove()
{
    m_token.reset();
    const auto result = co_await m_backend->remove(kTokenKeyText);
    // A missing entry counts as removed, so removing an absent token does not throw.
    if (result.status != SecretBackend::Status::Ok && result.status != SecretBackend::Status::NotFound)
        throw TokenStoreError("the token could not be removed from the credential store: " + result.error.toStdString());
}

QCoro::Task<std::shared_ptr<TokenStore>> openTokenStore(std::shared_ptr<PreferenceStore> preferences,
    std::shared_ptr<SecretBackend> backend)
{
    // Both places are read before deciding, because a token may remain in the local store from a
    // run that had no credential store.
    const auto stored = co_await backend->read(kTokenKeyText);
    const std::optional<QString> leftInPreferences = preferences->getString(kTokenKeyText);

    switch (stored.status) {
    case SecretBackend::Status::Ok:
        // The credential store's token wins, and a local copy is dropped without checking the
        // result of the removal.
        if (leftInPreferences)
            preferences->remove(kTokenKeyText);
        co_return std::make_shared<CredentialTokenStore>(backend, stored.value);
    case SecretBackend::Status::NotFound:
        if (leftInPreferences) {
            // The local token is removed only after the credential store accepted it. A refused
            // write leaves it where it was, and the local store keeps serving it.
            const auto moved = co_await backend->write(kTokenKeyText, *leftInPreferences);
            if (moved.status != SecretBackend::Status::Ok) {
                qCInfo(lcHttp).noquote() << "Credential store refused the token, keeping it in the local store:"
                                         << moved.error;
                co_return std::make_shared<PreferenceTokenStore>(preferences);
            }
            preferences->remove(kTokenKeyText);
        }
        // Also reached when neither place holds a token, giving a credential store with an empty
        // token.
        co_return std::make_shared<CredentialTokenStore>(backend, leftInPreferences);
    case SecretBackend::Status::Denied:
    case SecretBackend::Status::Failed:
        // The store exists but would not give the token: sign in again rather than fall back to a file.
        qCInfo(lcHttp).noquote() << "Credential store did not give the token:" << stored.error;
        // Denied and Failed start signed out instead of reading the local store.
        co_return std::make_shared<CredentialTokenStore>(backend, std::nullopt);
    case SecretBackend::Status::Unavailable:
        break;
    }
    // Only Unavailable reaches this point.
    qCInfo(lcHttp).noquote() << "No credential store available, the token stays in the local store:" << stored.error;
    co_return std::make_shared<PreferenceTokenStore>(preferences);
}

const state::Provider<std::shared_ptr<TokenStore>> tokenStoreProvider{
    "tokenStoreProvider", [](state::Ref& ref) -> std::shared_ptr<TokenStore> {
        // The default without the start-up override: the local store from the preferences
        // provider.
        return std::make_shared<PreferenceTokenStore>(ref.watch(sharedPreferencesProvider));
    }};

} // namespace tandrel
