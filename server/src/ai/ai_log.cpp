/*
 * Builds each prefixed line whole, then writes and flushes it to std::clog under one shared lock.
 */
#include "ai_log.h"

#include <iostream>
#include <mutex>
#include <string>

namespace tandrel::ai {

void aiLog(std::string_view message) {
  static std::mutex mutex;
  std::string line = "tandrel-ai: ";
  line += message;
  line += '\n';
  const std::lock_guard lock(mutex);
  std::clog << line << std::flush;
}

}  // namespace tandrel::ai
