#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "data/models/user.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

// A failed sign-in call. `statusCode` is null when no answer arrived.
class AuthException : public std::runtime_error {
public:
    AuthException(QString message, std::optional<int> statusCode);

    const QString& message() const { return m_message; }
    const std::optional<int>& statusCode() const { return m_statusCode; }

private:
    QString m_message;
    std::optional<int> m_statusCode;
};

// Sign-in, registration and the profile description. Every call raises AuthException when it fails.
class AuthRepository {
public:
    explicit AuthRepository(std::shared_ptr<HttpClient> client);

    // The bearer token of the account.
    QCoro::Task<QString> login(QString username, QString password);
    QCoro::Task<void> registerUser(QString username, QString password);
    // The account as stored after the change.
    QCoro::Task<User> updateUserDescription(QString description);

private:
    QCoro::Task<HttpResponse> _post(QString path, QByteArray body);
    static QString _tokenFrom(const HttpResponse& response);
    static User _userFrom(const HttpResponse& response);

    std::shared_ptr<HttpClient> m_client;
};

extern const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

} // namespace tandrel
