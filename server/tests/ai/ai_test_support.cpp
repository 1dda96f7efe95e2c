#include "ai_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

namespace tandrel::ai::test {

LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& setUp, std::size_t threads) {
  m_server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  setUp(m_server);
  m_port = m_server.bind_to_any_port("127.0.0.1");
  if (m_port < 0) {
    ADD_FAILURE() << "could not bind a loopback port";
    return;
  }
  m_thread = std::thread([this] { m_server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(m_server.is_running());
}

LoopbackServer::~LoopbackServer() {
  m_server.stop();
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

AiRouteHooks fixedTokenHooks(std::string profile) {
  AiRouteHooks hooks;
  hooks.authenticate = [](const httplib::Request& req) -> std::optional<std::int64_t> {
    if (req.get_header_value("Authorization") == std::string("Bearer ") + kToken) {
      return kUserId;
    }
    return std::nullopt;
  };
  hooks.profileDescription = [profile = std::move(profile)](std::int64_t userId) {
    return userId == kUserId ? profile : std::string();
  };
  return hooks;
}

RawReply postRaw(int port, const std::string& path, const std::string& body, const std::string& token) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(std::chrono::seconds(10));
  RawReply reply;
  httplib::Request request;
  request.method = "POST";
  request.path = path;
  request.body = body;
  request.set_header("Content-Type", "application/json");
  if (!token.empty()) {
    request.set_header("Authorization", "Bearer " + token);
  }
  request.response_handler = [&](const httplib::Response& response) {
    reply.status = response.status;
    reply.contentType = response.get_header_value("Content-Type");
    return true;
  };
  request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    reply.body.append(data, length);
    return true;
  };
  httplib::Response response;
  client.send(request, response, reply.error);
  return reply;
}

std::string SseStream::text() const {
  std::string joined;
  for (const auto& piece : pieces) {
    joined += piece;
  }
  return joined;
}

SseStream decodeSse(const std::string& body) {
  SseStream stream;
  std::size_t start = 0;
  while (start < body.size()) {
    auto end = body.find('\n', start);
    if (end == std::string::npos) {
      end = body.size();
    }
    const auto line = body.substr(start, end - start);
    start = end + 1;
    if (line.empty()) {
      continue;
    }
    if (stream.done) {
      stream.problem = "an event after [DONE]: " + line;
      return stream;
    }
    if (!line.starts_with("data: ")) {
      stream.problem = "a line that is not an event: " + line;
      return stream;
    }
    const auto payload = line.substr(6);
    if (payload == "[DONE]") {
      stream.done = true;
      continue;
    }
    const auto event = nlohmann::json::parse(payload, nullptr, false);
    if (!event.is_object() || !event.contains("t") || !event["t"].is_string()) {
      stream.problem = "an event without a string \"t\": " + payload;
      return stream;
    }
    stream.pieces.push_back(event["t"].get<std::string>());
  }
  return stream;
}

LogCapture::LogCapture() : m_previous(std::clog.rdbuf(m_buffer.rdbuf())) {}

LogCapture::~LogCapture() { std::clog.rdbuf(m_previous); }

}  // namespace tandrel::ai::test
