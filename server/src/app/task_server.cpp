/*
 * Assembles the server. Parts holds the store, calendar, picker, domain services and HTTP server
 * in one allocation, and the constructor wires every route onto that server. A caller binds to a
 * given port or to any port, then calls listenAfterBind(), which serves until stop(). The
 * destructor calls stop() before the parts are freed.
 */
#include "app/task_server.h"

#include "ai/ai_routes.h"
#include "domain/calendar.h"
#include "domain/draw.h"
#include "domain/profile.h"
#include "domain/rewards.h"
#include "domain/tasks.h"
#include "http/request.h"
#include "http/routes.h"
#include "http/server_setup.h"
#include "store/sqlite_store.h"

#include <httplib.h>
#include <sys/socket.h>

#include <stdexcept>

namespace tandrel::app {
namespace {

// Threads beyond the AI streams' own cap, so ordinary requests always find one.
constexpr int kThreadsBesidesStreams = 32;

// An unknown zone throws, so a bad --time-zone makes the TaskServer constructor fail before any
// route exists.
std::unique_ptr<domain::ServiceCalendar> calendarFor(const std::string& zone) {
  auto calendar = domain::ServiceCalendar::forZone(zone);
  if (!calendar) {
    throw std::runtime_error("unknown time zone: " + zone);
  }
  return calendar;
}

}  // namespace

namespace {

// cpp-httplib listens with a queue of 5 connections waiting to be accepted, so clients arriving together
// (several streams opened at once) were refused. Listening again on the bound socket widens the queue.
class ListeningServer : public httplib::Server {
 public:
  // svr_sock_ is the socket opened by binding, so this is only called after a bind has succeeded.
  void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

struct TaskServer::Parts {
  // Members are built in declaration order, so options, store, calendar and picker must stay above
  // the services that take references to them.
  explicit Parts(ServerOptions given)
      : options(std::move(given)),
        store(options.databasePath),
        calendar(calendarFor(options.timeZone)),
        picker(options.seed),
        accounts(store, options.clock, options.passwordCost),
        tasks(store, options.clock, *calendar),
        profile(store),
        rewards(store, options.clock, picker),
        info{options.appVersion, options.announcement} {}

  ServerOptions options;
  store::SqliteStore store;
  std::unique_ptr<domain::ServiceCalendar> calendar;
  domain::DrawPicker picker;
  domain::AccountService accounts;
  domain::TaskService tasks;
  domain::ProfileService profile;
  domain::RewardService rewards;
  http::PublicInfo info;
  // Declared last, the server is destroyed first, before the services its handlers use.
  ListeningServer server;
};

TaskServer::TaskServer(ServerOptions options) : m_parts(std::make_unique<Parts>(std::move(options))) {
  auto& parts = *m_parts;
  const auto aiSettings = ai::aiSettingsFromEnvironment(parts.options.aiStreamDelayMs);
  http::HttpSettings settings;
  // With an AI stream cap of 8 and no --threads given, this gives 8 + 32 = 40 threads.
  settings.threads =
      parts.options.threads > 0 ? parts.options.threads : aiSettings.maxConcurrentStreams + kThreadsBesidesStreams;
  settings.accessLog = parts.options.accessLog;
  http::configureServer(parts.server, settings);

  const http::Services services{parts.accounts, parts.tasks, parts.profile, parts.rewards, parts.info};
  http::registerTaskRoutes(parts.server, services);
  http::registerLegacyRoutes(parts.server, services);
  http::registerAccountRoutes(parts.server, services);
  http::registerRewardRoutes(parts.server, services);
  http::registerProfileRoutes(parts.server, services);

  ai::AiRouteHooks hooks;
  // The captured references point into Parts, which stays at one heap address for the TaskServer's
  // whole life. A request without a bearer token gets nullopt without asking accounts.
  hooks.authenticate = [&accounts = parts.accounts](const httplib::Request& request) -> std::optional<std::int64_t> {
    const auto token = http::bearerToken(request);
    return token ? accounts.authenticate(*token) : std::nullopt;
  };
  hooks.profileDescription = [&profile = parts.profile](std::int64_t user) { return profile.descriptionOf(user); };
  ai::registerAiRoutes(parts.server, std::move(hooks), aiSettings);
}

TaskServer::~TaskServer() {
  stop();
}

bool TaskServer::bind(const std::string& host, int port) {
  if (!m_parts->server.bind_to_port(host, port)) {
    return false;
  }
  m_parts->server.widenBacklog();
  return true;
}

int TaskServer::bindToAnyPort(const std::string& host) {
  const int port = m_parts->server.bind_to_any_port(host);
  // The backlog is widened only when a positive port came back.
  if (port > 0) {
    m_parts->server.widenBacklog();
  }
  return port;
}

bool TaskServer::listenAfterBind() {
  return m_parts->server.listen_after_bind();
}

bool TaskServer::isRunning() const {
  return m_parts->server.is_running();
}

void TaskServer::stop() {
  m_parts->server.stop();
}

}  // namespace tandrel::app
