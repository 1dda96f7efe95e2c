/*
 * Parses the command line, loads an optional announcement file into the options, then binds the
 * task server and serves until a stop signal or the server's own end. Bad usage or an unreadable
 * announcement exits with 2. A failed bind, an unsuccessful serve or any thrown exception exits
 * with 1, and a clean stop exits with 0. SIGINT and SIGTERM are blocked in every thread and
 * received only by a waiter thread through sigwait, which then stops the server. When the server
 * ends first, main sends itself SIGTERM so the waiter can be joined.
 */
#include "app/options.h"
#include "app/task_server.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
  using namespace tandrel::app;

  // argv[0], the program name, is left out, so parsing sees only the real arguments.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  auto parsed = parseCommandLine(arguments);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "tandrel-server: %s\n%s", problem->c_str(), usage().c_str());
    return 2;
  }
  auto& line = std::get<CommandLine>(parsed);
  if (line.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (!line.announcementFile.empty()) {
    auto announcement = readAnnouncementFile(line.announcementFile);
    if (auto* problem = std::get_if<std::string>(&announcement)) {
      std::fprintf(stderr, "tandrel-server: %s\n", problem->c_str());
      return 2;
    }
    line.options.announcement = std::get<tandrel::domain::Announcement>(announcement);
  }

  // Signals are taken by one waiting thread, which stops the server; every other thread (the pool's included,
  // which inherit this mask) never sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // This must run before the server and the waiter thread are created, because new threads inherit
  // the mask, and sigwait expects the signals to be blocked.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Host and port are copied here because the options are moved into the server on the next line.
  const std::string host = line.options.host;
  const int port = line.options.port;
  try {
    TaskServer server(std::move(line.options));
    if (!server.bind(host, port)) {
      std::fprintf(stderr, "tandrel-server: cannot listen on %s:%d\n", host.c_str(), port);
      return 1;
    }
    std::atomic<bool> signalled = false;
    std::thread waiter([&server, &stopSignals, &signalled] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      signalled = true;
      server.stop();
    });
    std::fprintf(stderr, "tandrel-server: listening on %s:%d\n", host.c_str(), port);
    // Blocks until the server stops, either through the waiter's stop call or on its own.
    const bool served = server.listenAfterBind();
    // Wakes the waiter when the server ended on its own; a spare pending signal is dropped at exit.
    if (!signalled) {
      kill(getpid(), SIGTERM);
    }
    waiter.join();
    std::fprintf(stderr, "tandrel-server: stopped\n");
    return served ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tandrel-server: %s\n", error.what());
    return 1;
  }
}
