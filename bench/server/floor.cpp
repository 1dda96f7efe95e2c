// The floor of the service benchmarks: the same HTTP stack as tandrel-server (thread pool, limits, keep-alive,
// error handling), answering one fixed JSON body without authentication, storage or routing work.
#include "http/server_setup.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  int port = 8788;
  if (argc > 1) {
    const std::string_view text = argv[1];
    std::from_chars(text.data(), text.data() + text.size(), port);
  }
  httplib::Server server;
  tandrel::http::configureServer(server, tandrel::http::HttpSettings{});
  const std::string body =
      R"({"id":1,"name":"floor","content":"","color":"#FFB8B2A7","level":1,"status":0,"sortIndex":1,)"
      R"("createdAt":"2024-03-09T04:05:06.789Z","startedAt":null,"completedAt":null,"isDaily":false,"subtasks":[]})";
  server.Get(R"(/api/v2/tasks/([^/]+))", [&body](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, "application/json; charset=utf-8");
  });
  std::fprintf(stderr, "tandrel-bench-floor: listening on 127.0.0.1:%d\n", port);
  return server.listen("127.0.0.1", port) ? 0 : 1;
}
