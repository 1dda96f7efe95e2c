#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The AI endpoints of the task service: POST /api/v2/ai/decompose and /api/v2/ai/coach (streamed as server-sent
// events) and POST /api/v2/ai/emoji (one JSON answer).
namespace tandrel::ai {

struct AiRouteHooks {
  // Id of the user that the request's bearer token belongs to, or nothing (the route then answers 401).
  std::function<std::optional<std::int64_t>(const httplib::Request&)> authenticate;
  // The user's profile description (empty when none).
  std::function<std::string(std::int64_t userId)> profileDescription;
};

struct AiSettings {
  int streamDelayMs = 25;  // pause between pieces of the built-in coach's streams

  // An OpenAI-compatible chat-completions server; the built-in coach answers unless both are set.
  std::string upstreamUrl;    // TANDREL_AI_URL, the API base such as http://127.0.0.1:11434/v1
  std::string upstreamModel;  // TANDREL_AI_MODEL
  std::string upstreamKey;    // TANDREL_AI_KEY, or the first line of the file TANDREL_AI_KEY_FILE; never logged
  std::chrono::milliseconds upstreamConnectTimeout{10'000};
  std::chrono::milliseconds upstreamIdleTimeout{60'000};  // longest wait for the next bytes of an answer

  // Each stream holds one server thread for its whole length; past this many, new streams get 503 so that
  // ordinary requests always find a thread. Size the server's pool above it.
  int maxConcurrentStreams = 64;
};

AiSettings aiSettingsFromEnvironment(int streamDelayMs);

void registerAiRoutes(httplib::Server& server, AiRouteHooks hooks, const AiSettings& settings);

}  // namespace tandrel::ai
