/*
 * Registers three POST routes on an httplib server. Each request is authenticated through hooks,
 * and its JSON body is size-checked and parsed into a request struct. The account's profile text
 * is then attached. Decompose and coach stream the provider's answer as server-sent events, while
 * emoji answers with a single JSON object. One provider is chosen at registration: the upstream
 * model when its settings are complete, parseable and reachable, otherwise the built-in coach.
 * Open streams share a counter capped at maxStreams, and each stream holds one slot until its
 * answer ends.
 */
#include "ai_routes.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <variant>

#include "ai_log.h"
#include "ai_provider.h"
#include "builtin_coach.h"
#include "openai_provider.h"
#include "sse.h"
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

using nlohmann::json;

// The body limit counts bytes before parsing; the field limits count code points, so a
// 200-character Chinese name (600 UTF-8 bytes) still passes.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr std::size_t kMaxNameCharacters = 200;
constexpr std::size_t kMaxContentCharacters = 5000;
constexpr std::size_t kMaxTaskCharacters = 1000;
constexpr std::size_t kMaxEmojiNames = 50;
// Caps the start-up reachability probe; the shorter of this and the connect timeout is used.
constexpr auto kReachabilityTimeout = std::chrono::milliseconds(3000);

// Every error goes out as {"error":{"code":…,"message":…}} with the given status.
void sendError(httplib::Response& res, int status, std::string_view code, std::string_view message) {
  const json body = {{"error", {{"code", code}, {"message", message}}}};
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendInvalid(httplib::Response& res, std::string_view message) {
  sendError(res, 400, "INVALID_REQUEST", message);
}

// A refusal of the request, carried back to the handler as its Chinese message.
struct Invalid {
  std::string message;
};

// Either the parsed value or the first refusal; each parser returns at the first bad field, so the
// client sees exactly one message.
template <typename T>
using Parsed = std::variant<T, Invalid>;

// With a null callback and exceptions off, malformed text yields a discarded value instead of
// throwing; valid JSON that is not an object is refused too.
Parsed<json> bodyObject(const httplib::Request& req) {
  if (req.body.size() > kMaxBodyBytes) {
    return Invalid{"请求内容太大"};
  }
  auto body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    return Invalid{"请求内容必须是 JSON 对象"};
  }
  return body;
}

// A missing or non-string field is refused, and a text exactly at the limit passes because only
// more than maxCharacters fails.
Parsed<std::string> textField(const json& body, const std::string& field, std::size_t maxCharacters) {
  const auto found = body.find(field);
  if (found == body.end() || !found->is_string()) {
    return Invalid{"字段 " + field + " 必须是文字"};
  }
  auto text = found->get<std::string>();
  if (codePointCount(text) > maxCharacters) {
    return Invalid{"字段 " + field + " 太长，最多 " + std::to_string(maxCharacters) + " 个字"};
  }
  return text;
}

// Levels outside 0 to 5 are clamped: the application stores whatever level an earlier answer gave it, and a
// missing level (null) is shown as 1 there.
Parsed<int> levelField(const json& body) {
  // Floats such as 2.0 fail is_number_integer and are refused, not rounded.
  const auto found = body.find("level");
  if (found == body.end() || !(found->is_null() || found->is_number_integer())) {
    return Invalid{"字段 level 必须是整数"};
  }
  if (found->is_null()) {
    return 1;
  }
  // Non-negative integers land here as unsigned values, so 9 gives 5, and even 2^64−1 is capped
  // without overflowing a signed conversion; negatives go through the signed clamp below, so −3
  // gives 0.
  if (found->is_number_unsigned()) {
    return static_cast<int>(std::min<std::uint64_t>(found->get<std::uint64_t>(), 5));
  }
  return static_cast<int>(std::clamp<std::int64_t>(found->get<std::int64_t>(), 0, 5));
}

// Checks name, then content, then level; the profile stays empty here and is filled in by the
// route after the user is known.
Parsed<DecomposeRequest> decomposeRequest(const json& body) {
  auto name = textField(body, "name", kMaxNameCharacters);
  if (auto* invalid = std::get_if<Invalid>(&name)) {
    return *invalid;
  }
  auto content = textField(body, "content", kMaxContentCharacters);
  if (auto* invalid = std::get_if<Invalid>(&content)) {
    return *invalid;
  }
  const auto level = levelField(body);
  if (const auto* invalid = std::get_if<Invalid>(&level)) {
    return *invalid;
  }
  DecomposeRequest request;
  request.name = std::move(std::get<std::string>(name));
  request.content = std::move(std::get<std::string>(content));
  request.level = std::get<int>(level);
  return request;
}

Parsed<CoachRequest> coachRequest(const json& body) {
  const auto kind = body.find("kind");
  // Kind must be exactly "start" or "reframe"; any other string, case variant or non-string is
  // refused.
  if (kind == body.end() || !kind->is_string() || (*kind != "start" && *kind != "reframe")) {
    return Invalid{"字段 kind 只能是 start 或 reframe"};
  }
  auto task = textField(body, "task", kMaxTaskCharacters);
  if (auto* invalid = std::get_if<Invalid>(&task)) {
    return *invalid;
  }
  CoachRequest request;
  request.kind = *kind == "start" ? CoachKind::Start : CoachKind::Reframe;
  request.task = std::move(std::get<std::string>(task));
  return request;
}

Parsed<EmojiRequest> emojiRequest(const json& body) {
  const auto names = body.find("names");
  if (names == body.end() || !names->is_array()) {
    return Invalid{"字段 names 必须是任务名列表"};
  }
  // The size is checked before any element, so at most 50 names are examined; an empty array is
  // accepted and passes no names on.
  if (names->size() > kMaxEmojiNames) {
    return Invalid{"一次最多 " + std::to_string(kMaxEmojiNames) + " 个任务名"};
  }
  EmojiRequest request;
  for (const auto& name : *names) {
    // A single non-string entry refuses the whole request.
    if (!name.is_string()) {
      return Invalid{"字段 names 里只能是文字"};
    }
    auto text = name.get<std::string>();
    if (codePointCount(text) > kMaxNameCharacters) {
      return Invalid{"每个任务名最多 " + std::to_string(kMaxNameCharacters) + " 个字"};
    }
    request.names.push_back(std::move(text));
  }
  return request;
}

// Holds one of the limited stream places for as long as it lives.
class StreamSlot {
 public:
  // compare_exchange_weak reloads current when it fails, so the limit is checked again against the
  // latest count. With limit 2 and count 1, one thread moves it to 2, and a racing thread then
  // sees 2 and gets nullopt. Spurious failures only loop again.
  static std::optional<StreamSlot> acquire(const std::shared_ptr<std::atomic<int>>& active, int limit) {
    int current = active->load();
    do {
      if (current >= limit) {
        return std::nullopt;
      }
    } while (!active->compare_exchange_weak(current, current + 1));
    return StreamSlot(active);
  }

  // The moved-from slot is left with a null pointer, so only the new owner decrements; copy and
  // assignment are deleted so each acquired place is released exactly once.
  StreamSlot(StreamSlot&& other) noexcept : m_active(std::move(other.m_active)) {}
  StreamSlot(const StreamSlot&) = delete;
  StreamSlot& operator=(const StreamSlot&) = delete;
  StreamSlot& operator=(StreamSlot&&) = delete;
  ~StreamSlot() {
    if (m_active) {
      m_active->fetch_sub(1);
    }
  }

 private:
  explicit StreamSlot(std::shared_ptr<std::atomic<int>> active) : m_active(std::move(active)) {}

  std::shared_ptr<std::atomic<int>> m_active;
};

// One answer on its way to the client; lives as long as cpp-httplib keeps the content provider.
class StreamSession {
 public:
  // The first item was already read by startStream and is kept pending so it is written before
  // anything else from the stream.
  StreamSession(std::unique_ptr<TextStream> stream, StreamItem first, StreamSlot slot)
      : m_stream(std::move(stream)), m_pending(std::move(first)), m_slot(std::move(slot)) {}

  // Called by cpp-httplib for each chunk; each call writes at most one item, and returning false
  // stops the response.
  bool writeNext(httplib::DataSink& sink) {
    StreamItem item;
    if (m_pending) {
      item = std::move(*m_pending);
      m_pending.reset();
    } else {
      item = m_stream->next();
    }
    if (item.kind != StreamItem::Kind::Piece) {
      // Free the place before the client can see the end, so that its next request finds it.
      m_slot.reset();
    }
    switch (item.kind) {
      case StreamItem::Kind::Piece: {
        const auto event = sseTextEvent(item.text);
        return sink.write(event.data(), event.size());
      }
      case StreamItem::Kind::End: {
        const auto event = sseDoneEvent();
        const bool written = sink.write(event.data(), event.size());
        sink.done();
        return written;
      }
      case StreamItem::Kind::Failure:
        break;
    }
    // Ending without "[DONE]" and without the closing chunk tells the client the answer broke off.
    return false;
  }

 private:
  std::unique_ptr<TextStream> m_stream;
  std::optional<StreamItem> m_pending;
  // Optional so the place can be given back as soon as the answer ends, before the session itself
  // is destroyed.
  std::optional<StreamSlot> m_slot;
};

// Shared by the three handlers through the shared_ptr each one captures; the counter has its own
// shared_ptr so slots held by live sessions keep it valid.
struct RouteState {
  AiRouteHooks hooks;
  std::shared_ptr<AiProvider> provider;
  std::shared_ptr<std::atomic<int>> activeStreams = std::make_shared<std::atomic<int>>(0);
  int maxStreams = 0;

  // Without an authenticate hook no user is ever found, so every request gets 401.
  std::optional<std::int64_t> user(const httplib::Request& req) const {
    return hooks.authenticate ? hooks.authenticate(req) : std::nullopt;
  }

  std::string profile(std::int64_t userId) const {
    return hooks.profileDescription ? hooks.profileDescription(userId) : std::string();
  }
};

template <typename Open>
void startStream(RouteState& state, httplib::Response& res, Open open) {
  // The slot is taken before the provider is asked for anything, so a full server refuses with 503
  // without starting any work.
  auto slot = StreamSlot::acquire(state.activeStreams, state.maxStreams);
  if (!slot) {
    sendError(res, 503, "AI_BUSY", "AI 正忙，请稍后再试");
    return;
  }
  std::unique_ptr<TextStream> stream = open();
  // The first item is read before any headers, so a provider that fails at once yields a JSON 502;
  // returning here destroys the stream and frees the slot.
  auto first = stream->next();
  if (first.kind != StreamItem::Kind::Piece) {
    sendError(res, 502, "AI_UNAVAILABLE", "AI 服务暂时不可用，请稍后再试");
    return;
  }
  // The session moves into the provider lambda, which keeps the stream and slot alive after the
  // handler returns.
  auto session = std::make_shared<StreamSession>(std::move(stream), std::move(first), std::move(*slot));
  res.status = 200;
  res.set_header("Cache-Control", "no-cache");
  // Exactly "text/event-stream": cpp-httplib compresses every other text type, which would hold pieces back.
  res.set_chunked_content_provider("text/event-stream", [session](std::size_t, httplib::DataSink& sink) {
    return session->writeNext(sink);
  });
}

// Parses the body of an authenticated request; answers 401 or 400 itself and then gives nothing.
template <typename Request>
std::optional<std::pair<Request, std::int64_t>> admit(const RouteState& state, const httplib::Request& req,
                                                      httplib::Response& res,
                                                      Parsed<Request> (*parse)(const json&)) {
  // Authentication comes first, so an unauthenticated caller never sees body validation messages.
  const auto userId = state.user(req);
  if (!userId) {
    sendError(res, 401, "UNAUTHORIZED", "请先登录");
    return std::nullopt;
  }
  auto body = bodyObject(req);
  if (const auto* invalid = std::get_if<Invalid>(&body)) {
    sendInvalid(res, invalid->message);
    return std::nullopt;
  }
  auto request = parse(std::get<json>(body));
  if (const auto* invalid = std::get_if<Invalid>(&request)) {
    sendInvalid(res, invalid->message);
    return std::nullopt;
  }
  return std::make_pair(std::move(std::get<Request>(request)), *userId);
}

// A plain string match on the host: "localhost", any "127." address, or the bracketed IPv6
// loopback.
bool isLoopback(const std::string& host) {
  return host == "localhost" || host.starts_with("127.") || host == "[::1]";
}

// Each fallback to the built-in coach is logged with its reason. Reachability is probed only once,
// here; a plaintext key is only warned about, and the upstream is still used.
std::shared_ptr<AiProvider> chooseProvider(const AiSettings& settings) {
  // A negative stream delay is treated as 0.
  auto builtin = std::make_shared<BuiltinCoach>(std::chrono::milliseconds(std::max(0, settings.streamDelayMs)));
  if (settings.upstreamUrl.empty() && settings.upstreamModel.empty()) {
    aiLog("AI：使用内置教练");
    return builtin;
  }
  if (settings.upstreamUrl.empty() || settings.upstreamModel.empty()) {
    aiLog("AI：TANDREL_AI_URL 和 TANDREL_AI_MODEL 要同时设置，现在改用内置教练");
    return builtin;
  }
  const auto endpoint = parseUpstreamUrl(settings.upstreamUrl);
  if (!endpoint) {
    aiLog("AI：TANDREL_AI_URL 不是有效的 http(s) 地址（地址里不能带用户名或密码），改用内置教练");
    return builtin;
  }
  UpstreamConfig config{*endpoint, settings.upstreamModel, settings.upstreamKey, settings.upstreamConnectTimeout,
                        settings.upstreamIdleTimeout};
  auto upstream = std::make_shared<OpenAiProvider>(std::move(config));
  if (!upstream->reachable(std::min(settings.upstreamConnectTimeout, kReachabilityTimeout))) {
    aiLog("AI：连不上上游 " + endpoint->schemeHostPort + "，改用内置教练");
    return builtin;
  }
  if (!settings.upstreamKey.empty() && !endpoint->tls && !isLoopback(endpoint->host)) {
    aiLog("AI：密钥会以明文 HTTP 发往 " + endpoint->host + "，建议改用 https");
  }
  aiLog("AI：使用上游 " + endpoint->schemeHostPort + "，模型 " + settings.upstreamModel);
  return upstream;
}

}  // namespace

void registerAiRoutes(httplib::Server& server, AiRouteHooks hooks, const AiSettings& settings) {
  auto state = std::make_shared<RouteState>();
  state->hooks = std::move(hooks);
  state->provider = chooseProvider(settings);
  // A setting of 0 or below still allows one stream at a time.
  state->maxStreams = std::max(1, settings.maxConcurrentStreams);

  server.Post("/api/v2/ai/decompose", [state](const httplib::Request& req, httplib::Response& res) {
    auto admitted = admit<DecomposeRequest>(*state, req, res, decomposeRequest);
    if (!admitted) {
      return;
    }
    auto& [request, userId] = *admitted;
    request.profile = state->profile(userId);
    // The lambda captures request by reference; that holds because startStream calls it before
    // returning.
    startStream(*state, res, [&] { return state->provider->decompose(request); });
  });

  server.Post("/api/v2/ai/coach", [state](const httplib::Request& req, httplib::Response& res) {
    auto admitted = admit<CoachRequest>(*state, req, res, coachRequest);
    if (!admitted) {
      return;
    }
    auto& [request, userId] = *admitted;
    request.profile = state->profile(userId);
    startStream(*state, res, [&] { return state->provider->coach(request); });
  });

  server.Post("/api/v2/ai/emoji", [state](const httplib::Request& req, httplib::Response& res) {
    auto admitted = admit<EmojiRequest>(*state, req, res, emojiRequest);
    if (!admitted) {
      return;
    }
    auto& [request, userId] = *admitted;
    request.profile = state->profile(userId);
    // Emoji is not streamed and takes no stream slot, so the concurrency cap does not limit it.
    const auto text = state->provider->emoji(request);
    if (!text) {
      sendError(res, 502, "AI_UNAVAILABLE", "AI 服务暂时不可用，请稍后再试");
      return;
    }
    const json body = {{"text", *text}};
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
  });
}

}  // namespace tandrel::ai
