/*
 * Builds AiSettings from the TANDREL_AI_* environment variables, trimming each value, clamping a
 * negative stream delay to zero and reading the key from a file only when the key variable is
 * blank.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "ai_log.h"
#include "ai_routes.h"

namespace tandrel::ai {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Strips spaces, tabs, CR and LF from both ends; text made only of these becomes empty, so a
// variable set to whitespace counts as unset.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

AiSettings aiSettingsFromEnvironment(int streamDelayMs) {
  AiSettings settings;
  settings.streamDelayMs = std::max(0, streamDelayMs);
  settings.upstreamUrl = trimmed(environment("TANDREL_AI_URL"));
  settings.upstreamModel = trimmed(environment("TANDREL_AI_MODEL"));
  settings.upstreamKey = trimmed(environment("TANDREL_AI_KEY"));
  const auto keyFile = environment("TANDREL_AI_KEY_FILE");
  // The key variable wins over the file, and only the file's first line is used; an unreadable
  // file is logged and leaves the key empty.
  if (settings.upstreamKey.empty() && !keyFile.empty()) {
    std::ifstream file(keyFile);
    std::string firstLine;
    if (file && std::getline(file, firstLine)) {
      settings.upstreamKey = trimmed(firstLine);
    } else {
      aiLog("AI：读不到 TANDREL_AI_KEY_FILE 指定的密钥文件，不带密钥访问上游");
    }
  }
  return settings;
}

}  // namespace tandrel::ai
