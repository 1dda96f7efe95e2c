#include "http/server_setup.h"

#include "http/envelope.h"

#include <cstdio>
#include <exception>

namespace tandrel::http {
namespace {

domain::Error errorForStatus(int status) {
  using domain::ErrorCode;
  switch (status) {
    case 404:
      return {ErrorCode::NotFound, "找不到这个地址"};
    case 413:
      return {ErrorCode::PayloadTooLarge, "请求内容过大"};
    default:
      if (status >= 500) {
        return {ErrorCode::Internal, "服务器出错了，请稍后重试"};
      }
      return domain::Error::invalidRequest();
  }
}

}  // namespace

void configureServer(httplib::Server& server, const HttpSettings& settings) {
  const int threads = settings.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server.set_payload_max_length(settings.maxBodyBytes);
  // Headers and body leave in separate writes: without this, Nagle's algorithm holds the body back until the
  // client's delayed acknowledgement, about 40 ms on every keep-alive request.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(5);
  server.set_read_timeout(30);
  server.set_write_timeout(30);

  // Runs for every answer from 400 up, the routes' own included: those already carry their envelope.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    const int status = response.status;
    sendError(response, errorForStatus(status));
    response.status = status;
    return httplib::Server::HandlerResponse::Handled;
  }));

  server.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
    std::string what = "unknown exception";
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      what = error.what();
    } catch (...) {
    }
    std::fprintf(stderr, "tandrel-server: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(), what.c_str());
    sendError(response, errorForStatus(500));
  });

  if (settings.accessLog) {
    // Method, path and status only: headers and bodies may carry tokens and passwords.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
    });
  }
}

}  // namespace tandrel::http
