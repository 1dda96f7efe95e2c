/*
 * Helpers shared by the route handlers: JSON body parsing that sends the error answer itself,
 * strict parsing of path ids, and bearer-token extraction. withUser wraps a handler so that it
 * runs only after the token resolves to a user.
 */
#include "http/request.h"

#include "http/envelope.h"

#include <cctype>
#include <charconv>

namespace tandrel::http {

std::optional<nlohmann::json> jsonBody(const httplib::Request& request, httplib::Response& response) {
  // With exceptions turned off, malformed input gives a discarded value instead of throwing.
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) {
    sendError(response, domain::Error::invalidRequest("请求内容不是有效的 JSON"));
    return std::nullopt;
  }
  return body;
}

std::optional<std::int64_t> parseId(std::string_view text) {
  // The first-character check rejects a leading sign or space. The end and range checks then turn
  // away "12a", "0" and values beyond int64. "12" passes, and so do leading zeros: "007" gives 7.
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) {
    return std::nullopt;
  }
  return id;
}

std::optional<std::string_view> bearerToken(const httplib::Request& request) {
  const auto found = request.headers.find("Authorization");
  if (found == request.headers.end()) {
    return std::nullopt;
  }
  std::string_view value = found->second;
  constexpr std::string_view kScheme = "bearer ";
  // At least one byte must follow "bearer ". The scheme is compared case-insensitively and spaces
  // on both ends are trimmed, so "Bearer   " gives nothing. The view points into the request's
  // header.
  if (value.size() <= kScheme.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(value[i])) != kScheme[i]) {
      return std::nullopt;
    }
  }
  value.remove_prefix(kScheme.size());
  while (!value.empty() && value.front() == ' ') {
    value.remove_prefix(1);
  }
  while (!value.empty() && value.back() == ' ') {
    value.remove_suffix(1);
  }
  if (value.empty()) {
    return std::nullopt;
  }
  return value;
}

httplib::Server::Handler withUser(domain::AccountService& accounts, UserHandler handler) {
  // accounts is captured by reference and must outlive the server.
  return [&accounts, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    const auto token = bearerToken(request);
    const auto user = token ? accounts.authenticate(*token) : std::nullopt;
    if (!user) {
      sendError(response, {domain::ErrorCode::Unauthorized, "请先登录"});
      return;
    }
    handler(request, response, *user);
  };
}

}  // namespace tandrel::http
