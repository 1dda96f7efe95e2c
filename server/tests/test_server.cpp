/*
 * Runs the real task service inside the test process and talks to it over loopback HTTP.
 * TestServer points the database into its TempDir and the service's clock at its FakeClock, binds
 * a free port and listens on its own thread. Api holds one httplib client per user and turns each
 * reply into an Answer. signUp and createTask chain these steps: register, sign in, then build an
 * Api that sends the token as a bearer header.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace tandrel::testing {

// Builds a UTC instant from calendar fields through sys_days, then adds hours and minutes; hour 4,
// minute 30 lands 16,200,000 ms after that day's midnight.
domain::Instant FakeClock::utc(int year, unsigned month, unsigned day, int hour, int minute) {
  const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return domain::Instant{std::chrono::duration_cast<std::chrono::milliseconds>(
      date.time_since_epoch() + std::chrono::hours{hour} + std::chrono::minutes{minute})};
}

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string must be
  // writable and end in exactly those six characters.
  std::string pattern = (std::filesystem::temp_directory_path() / "tandrel-server-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string Answer::errorCode() const {
  // Empty unless the body is an object whose error member is itself an object, so a missing or
  // non-JSON body gives an empty code.
  if (!body.is_object() || !body.contains("error") || !body["error"].is_object()) {
    return "";
  }
  return body["error"].value("code", "");
}

std::string Answer::errorMessage() const {
  if (!body.is_object() || !body.contains("error") || !body["error"].is_object()) {
    return "";
  }
  return body["error"].value("message", "");
}

Api::Api(int port, std::string token) : m_client(std::make_unique<httplib::Client>("127.0.0.1", port)), m_token(std::move(token)) {
  m_client->set_connection_timeout(5);
  m_client->set_read_timeout(30);
  // An empty token means an anonymous client: no Authorization header is set.
  if (!m_token.empty()) {
    m_client->set_default_headers({{"Authorization", "Bearer " + m_token}});
  }
}

Answer Api::_answer(const httplib::Result& result) const {
  Answer answer;
  if (!result) {
    return answer;
  }
  answer.status = result->status;
  answer.text = result->body;
  answer.contentType = result->get_header_value("Content-Type");
  // With exceptions off, invalid JSON yields a discarded value instead of throwing, so tests can
  // still inspect text.
  answer.body = json::parse(answer.text, nullptr, false);
  return answer;
}

Answer Api::get(const std::string& path) {
  return _answer(m_client->Get(path));
}

Answer Api::post(const std::string& path, const std::string& raw) {
  return _answer(m_client->Post(path, raw, "application/json"));
}

Answer Api::postEmpty(const std::string& path) {
  return _answer(m_client->Post(path));
}

Answer Api::patch(const std::string& path, const json& body) {
  return patch(path, body.dump());
}

Answer Api::patch(const std::string& path, const std::string& raw) {
  return _answer(m_client->Patch(path, raw, "application/json"));
}

Answer Api::put(const std::string& path, const json& body) {
  return _answer(m_client->Put(path, body.dump(), "application/json"));
}

Answer Api::del(const std::string& path) {
  return _answer(m_client->Delete(path));
}

Answer Api::send(const std::string& method, const std::string& path, const std::string& raw) {
  if (method == "GET") {
    return get(path);
  }
  if (method == "POST") {
    return post(path, raw);
  }
  if (method == "PATCH") {
    return patch(path, raw);
  }
  if (method == "PUT") {
    return _answer(m_client->Put(path, raw, "application/json"));
  }
  if (method == "DELETE") {
    return _answer(m_client->Delete(path, raw, "application/json"));
  }
  throw std::invalid_argument("unknown method " + method);
}

TestServer::TestServer(const std::function<void(app::ServerOptions&)>& adjust) {
  app::ServerOptions options;
  options.databasePath = databasePath().string();
  options.passwordCost = domain::PasswordCost::minimal();
  options.aiStreamDelayMs = 0;
  options.threads = 24;
  // The service asks this fake clock for the time on every call, so a test can move time through
  // clock() after start.
  options.clock = [this] { return m_clock.now(); };
  if (adjust) {
    adjust(options);
  }
  m_server = std::make_unique<app::TaskServer>(std::move(options));
  m_port = m_server->bindToAnyPort("127.0.0.1");
  if (m_port <= 0) {
    throw std::runtime_error("cannot bind a loopback port");
  }
  // The port is bound on this thread before listening starts; the loop below polls every
  // millisecond, for up to ten seconds, until the service reports it is running.
  m_thread = std::thread([this] { m_server->listenAfterBind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!m_server->isRunning()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TestServer::~TestServer() {
  // Stopping lets listenAfterBind return so join can finish; a joinable std::thread that is
  // destroyed calls std::terminate.
  m_server->stop();
  m_thread.join();
  m_server.reset();
}

Api TestServer::signUp(const std::string& name) {
  Api anonymousApi = anonymous();
  const auto registered = anonymousApi.post("/Login/register", json{{"Username", name}, {"Password", "secret"}});
  EXPECT_EQ(registered.status, 200) << registered.text;
  const auto login = anonymousApi.post("/login", json{{"Username", name}, {"Password", "secret"}});
  EXPECT_EQ(login.status, 200) << login.text;
  return Api(m_port, login.body.value("token", ""));
}

std::int64_t createTask(Api& api, const json& item) {
  const auto created = api.post("/api/v2/tasks", json{{"items", json::array({item})}});
  EXPECT_EQ(created.status, 201) << created.text;
  // at throws when the reply lacks items, a first entry or an id, so a malformed reply stops the
  // test instead of giving a bogus id.
  return created.body.at("items").at(0).at("id").get<std::int64_t>();
}

}  // namespace tandrel::testing
