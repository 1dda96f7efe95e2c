#pragma once

#include "domain/accounts.h"
#include "domain/clock.h"
#include "domain/records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tandrel::app {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8787;
  std::string databasePath = "tandrel.db";
  std::string timeZone = "Asia/Shanghai";
  std::string appVersion = TANDREL_VERSION;
  std::optional<domain::Announcement> announcement;
  std::optional<std::uint64_t> seed;
  domain::PasswordCost passwordCost = domain::PasswordCost::interactive();
  int aiStreamDelayMs = 25;
  int threads = 0;  // 0: enough for the AI streams plus ordinary requests
  bool accessLog = false;
  domain::Clock clock = domain::systemNow;
};

// The whole service: store, rules and HTTP endpoints, listening on one address.
class TaskServer {
 public:
  // Opens the database and checks the time zone; throws std::runtime_error when either fails.
  explicit TaskServer(ServerOptions options);
  ~TaskServer();

  TaskServer(const TaskServer&) = delete;
  TaskServer& operator=(const TaskServer&) = delete;

  bool bind(const std::string& host, int port);
  // Binds to a free port chosen by the system and gives it, or -1.
  int bindToAnyPort(const std::string& host);
  // Serves until stop(); returns false when it could not serve.
  bool listenAfterBind();
  bool isRunning() const;
  // Safe from any thread; in-flight requests finish before listenAfterBind returns.
  void stop();

 private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};

}  // namespace tandrel::app
