#pragma once

#include "domain/accounts.h"
#include "domain/records.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string_view>

namespace tandrel::http {

// The request body as JSON. When it is not JSON, answers 400 with the envelope and gives nothing.
std::optional<nlohmann::json> jsonBody(const httplib::Request& request, httplib::Response& response);

// An id from a path: decimal digits of a positive 64-bit integer, nothing else.
std::optional<std::int64_t> parseId(std::string_view text);

// The token of an "Authorization: Bearer <token>" header.
std::optional<std::string_view> bearerToken(const httplib::Request& request);

using UserHandler = std::function<void(const httplib::Request&, httplib::Response&, domain::UserId)>;

// Runs `handler` for the user of the request's bearer token; answers 401 when there is no valid token.
httplib::Server::Handler withUser(domain::AccountService& accounts, UserHandler handler);

}  // namespace tandrel::http
