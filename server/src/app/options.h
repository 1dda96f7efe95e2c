#pragma once

#include "app/task_server.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tandrel::app {

struct CommandLine {
  ServerOptions options;
  std::string announcementFile;  // empty: no announcement
  bool help = false;
};

// Reads the flags (without the program name). Gives the parsed command line or the reason it is refused.
std::variant<CommandLine, std::string> parseCommandLine(std::span<const std::string_view> arguments);

// Reads an announcement file: a JSON object with an integer "id" and the texts "title" and "content".
std::variant<domain::Announcement, std::string> readAnnouncementFile(const std::string& path);

std::string usage();

}  // namespace tandrel::app
