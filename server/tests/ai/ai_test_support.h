#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ai_routes.h"

namespace tandrel::ai::test {

inline constexpr char kToken[] = "test-token-7";
inline constexpr std::int64_t kUserId = 7;

// An httplib::Server listening on a free loopback port on its own thread; stopped and joined on destruction.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& setUp, std::size_t threads = 8);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return m_port; }

 private:
  httplib::Server m_server;
  int m_port = -1;
  std::thread m_thread;
};

// Accepts exactly kToken as "Authorization: Bearer <token>" and gives kUserId; the profile is `profile`.
AiRouteHooks fixedTokenHooks(std::string profile = {});

// A whole HTTP answer read through a content receiver, so that broken streams still show what arrived.
struct RawReply {
  int status = 0;
  std::string contentType;
  std::string body;
  httplib::Error error = httplib::Error::Success;
};

RawReply postRaw(int port, const std::string& path, const std::string& body, const std::string& token = kToken);

// The answer decoded the way the application decodes it, strictly: every line is blank or a "data: " event,
// each event a JSON object with a string "t", and "[DONE]" (when present) the last event.
struct SseStream {
  std::vector<std::string> pieces;
  bool done = false;
  std::string problem;  // empty when the framing is sound

  std::string text() const;
};

SseStream decodeSse(const std::string& body);

// Collects std::clog for as long as it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string text() const { return m_buffer.str(); }

 private:
  std::ostringstream m_buffer;
  std::streambuf* m_previous;
};

}  // namespace tandrel::ai::test
