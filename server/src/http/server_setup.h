#pragma once

#include <httplib.h>

#include <cstddef>

namespace tandrel::http {

struct HttpSettings {
  // Each open connection, idle keep-alive ones and streams included, holds one thread.
  int threads = 96;
  std::size_t maxBodyBytes = 1024 * 1024;
  bool accessLog = false;
};

// The HTTP stack shared by the service and its benchmark floor: thread pool, limits, keep-alive, and error
// answers in the envelope for everything the routes do not answer themselves.
void configureServer(httplib::Server& server, const HttpSettings& settings);

}  // namespace tandrel::http
