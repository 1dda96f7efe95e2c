#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ai_provider.h"

// A provider backed by an OpenAI-compatible chat-completions server (a local llama.cpp or Ollama server, or a
// hosted one). Streams are read with cpp-httplib's client on a thread of their own.
namespace tandrel::ai {

struct UpstreamEndpoint {
  std::string schemeHostPort;  // "http://127.0.0.1:11434": what cpp-httplib's client is built from
  std::string basePath;        // "/v1": the paths below are appended to it
  bool tls = false;
  std::string host;
};

// http(s)://host[:port][/path]; a trailing "/chat/completions" is accepted and dropped. Addresses with a user
// name or password are refused: the key belongs in TANDREL_AI_KEY.
std::optional<UpstreamEndpoint> parseUpstreamUrl(std::string_view url);

struct UpstreamConfig {
  UpstreamEndpoint endpoint;
  std::string model;
  std::string key;  // sent as a bearer token when not empty
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds idleTimeout{60'000};
};

class OpenAiProvider final : public AiProvider {
 public:
  explicit OpenAiProvider(UpstreamConfig config);

  std::unique_ptr<TextStream> decompose(const DecomposeRequest& request) override;
  std::unique_ptr<TextStream> coach(const CoachRequest& request) override;
  std::optional<std::string> emoji(const EmojiRequest& request) override;

  // Whether the server answers HTTP at all (any status counts): checked once at start.
  bool reachable(std::chrono::milliseconds timeout) const;

 private:
  std::unique_ptr<TextStream> streamChat(std::string_view systemPrompt, const std::string& userMessage) const;

  UpstreamConfig m_config;
};

}  // namespace tandrel::ai
