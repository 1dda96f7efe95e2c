/*
 * Wraps the sign-in, registration and profile-description endpoints. Every call goes through
 * _post, which turns transport errors and any status other than 200 into AuthException. login and
 * updateUserDescription then read the token or the user from the answer, and registerUser ignores
 * the body. Credentials are written with OrderedJson, so Username always comes before Password.
 */
#include "data/repositories/auth_repository.h"

#include "core/api_client.h"
#include "core/state/container.h"
#include "data/ordered_json.h"
#include "data/repositories/repository_support.h"

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

QByteArray credentials(const QString& username, const QString& password)
{
    return OrderedJson::object().insert(u"Username"_s, username).insert(u"Password"_s, password).serialize();
}

QString statusText(const std::optional<int>& status)
{
    // Gives the status part of the exception text, e.g. "AuthException(401): ..." or
    // "AuthException(null): ..." when no answer arrived.
    return status ? QString::number(*status) : u"null"_s;
}

} // namespace

AuthException::AuthException(QString message, std::optional<int> statusCode)
    : std::runtime_error(u"AuthException(%1): %2"_s.arg(statusText(statusCode), message).toStdString()),
      m_message(std::move(message)), m_statusCode(statusCode)
{
}

AuthRepository::AuthRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) { }

QCoro::Task<QString> AuthRepository::login(QString username, QString password)
{
    const HttpResponse response = co_await _post(u"/login"_s, credentials(username, password));
    co_return _tokenFrom(response);
}

QCoro::Task<void> AuthRepository::registerUser(QString username, QString password)
{
    co_await _post(u"/Login/register"_s, credentials(username, password));
}

QCoro::Task<User> AuthRepository::updateUserDescription(QString description)
{
    // The body is the description itself as a JSON string, not an object.
    const HttpResponse response = co_await _post(u"/Login/updateuserdescription"_s, OrderedJson(description).serialize());
    co_return _userFrom(response);
}

QCoro::Task<HttpResponse> AuthRepository::_post(QString path, QByteArray body)
{
    HttpResponse response;
    try {
        // anyStatus makes the client hand back every status, so only the errors it still raises
        // land in the catch.
        response = co_await m_client->send("POST", path, body, anyStatus());
    } catch (const HttpError& error) {
        // An empty error message is replaced by a fixed network-error text; the status comes from
        // the error's attached response when there is one.
        const QString message = error.message().isEmpty() ? u"网络错误"_s : error.message();
        const std::optional<int> status
            = error.response() ? std::optional<int>(error.response()->statusCode) : std::nullopt;
        throw AuthException(message, status);
    }
    if (response.statusCode != 200)
        throw AuthException(u"请求失败: "_s + path, response.statusCode);
    co_return response;
}

QString AuthRepository::_tokenFrom(const HttpResponse& response)
{
    const QJsonValue body = response.data();
    const QJsonValue token = body.isObject() ? body.toObject().value("token"_L1) : QJsonValue();
    // A missing, non-text or empty token is treated as a failed login, carrying the 200 status.
    if (!token.isString() || token.toString().isEmpty())
        throw AuthException(u"登录响应缺少 token"_s, response.statusCode);
    return token.toString();
}

User AuthRepository::_userFrom(const HttpResponse& response)
{
    const QJsonValue body = response.data();
    if (!body.isObject())
        throw AuthException(u"用户资料响应无效"_s, response.statusCode);
    return User::fromJson(body.toObject());
}

const state::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
    "authRepositoryProvider",
    [](state::Ref& ref) { return std::make_shared<AuthRepository>(ref.watch(apiClientProvider)); }};

} // namespace tandrel
