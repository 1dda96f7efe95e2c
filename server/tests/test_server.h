#pragma once

#include "app/task_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace tandrel::testing {

using nlohmann::json;

// A clock the tests move by hand. Starts on 2024-03-09 at 12:00 in Shanghai (04:00 UTC).
class FakeClock {
 public:
  static domain::Instant utc(int year, unsigned month, unsigned day, int hour, int minute = 0);

  domain::Instant now() const { return domain::Instant{std::chrono::milliseconds{m_millis.load()}}; }
  void set(domain::Instant at) { m_millis = at.time_since_epoch().count(); }
  void advance(std::chrono::milliseconds by) { m_millis += by.count(); }

 private:
  std::atomic<std::int64_t> m_millis{utc(2024, 3, 9, 4).time_since_epoch().count()};
};

// A folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct Answer {
  int status = 0;  // 0: no answer at all
  std::string text;
  std::string contentType;
  json body;  // discarded when the text is not JSON

  std::string errorCode() const;
  std::string errorMessage() const;
};

// Requests to the service as one signed-in user (or none). One per thread: the underlying client is not shared.
class Api {
 public:
  Api(int port, std::string token);

  Answer get(const std::string& path);
  Answer post(const std::string& path, const std::string& raw);
  Answer post(const std::string& path, const json& body) { return post(path, body.dump()); }
  Answer postEmpty(const std::string& path);
  Answer patch(const std::string& path, const json& body);
  Answer patch(const std::string& path, const std::string& raw);
  Answer put(const std::string& path, const json& body);
  Answer del(const std::string& path);
  // Any method with a raw body.
  Answer send(const std::string& method, const std::string& path, const std::string& raw);

  const std::string& token() const { return m_token; }

 private:
  Answer _answer(const httplib::Result& result) const;

  std::unique_ptr<httplib::Client> m_client;
  std::string m_token;
};

// The real service in this process, on a free loopback port, with a fresh database and the fake clock.
class TestServer {
 public:
  explicit TestServer(const std::function<void(app::ServerOptions&)>& adjust = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return m_port; }
  FakeClock& clock() { return m_clock; }
  std::filesystem::path databasePath() const { return m_dir.path() / "tandrel.db"; }

  Api anonymous() const { return Api(m_port, ""); }
  Api as(const std::string& token) const { return Api(m_port, token); }
  // Registers the user (password "secret") and signs in.
  Api signUp(const std::string& name);

 private:
  TempDir m_dir;
  FakeClock m_clock;
  std::unique_ptr<app::TaskServer> m_server;
  std::thread m_thread;
  int m_port = -1;
};

// The first task of the new account, so a test needs no set-up of its own to have one.
std::int64_t createTask(Api& api, const json& item);

}  // namespace tandrel::testing
