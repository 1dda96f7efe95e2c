/*
 * Turns the program's flags into ServerOptions and reads the announcement file. parseCommandLine()
 * walks the flags in order: three of them take no value, and every other flag consumes the next
 * argument. The first missing, malformed or unknown value ends the walk with a message instead of
 * a result. A flag given twice keeps its last value, and numbers go through number(), which
 * accepts only text that from_chars reads completely.
 */
#include "app/options.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <sstream>

namespace tandrel::app {
namespace {

template <class Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "HOST:PORT", with IPv6 hosts in brackets: "[::1]:8787".
bool parseListen(std::string_view text, ServerOptions& options) {
  // The last colon splits host from port. So "[::1]:8787" gives the host "[::1]" and the port
  // 8787, and the brackets are then dropped to leave "::1". ":8787" is refused by the colon check,
  // and "[]:80" is refused once stripping leaves an empty host. Port 0 is accepted.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    return false;
  }
  std::string_view host = text.substr(0, colon);
  const auto port = number<int>(text.substr(colon + 1));
  if (!port || *port < 0 || *port > 65535) {
    return false;
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host.empty()) {
    return false;
  }
  options.host = std::string(host);
  options.port = *port;
  return true;
}

// Only digits separated by single dots pass: "1.2.3" and "7" are accepted, while "1..2", ".1" and
// "1." are refused.
bool isVersion(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') {
    return false;
  }
  char previous = '.';
  for (char c : text) {
    if (c == '.' && previous == '.') {
      return false;
    }
    if (c != '.' && (c < '0' || c > '9')) {
      return false;
    }
    previous = c;
  }
  return true;
}

}  // namespace

std::string usage() {
  return "usage: tandrel-server [options]\n"
         "  --listen HOST:PORT          address to serve (default 127.0.0.1:8787)\n"
         "  --db PATH                   SQLite database, created when missing (default tandrel.db)\n"
         "  --time-zone ZONE            time zone of the service's days (default Asia/Shanghai)\n"
         "  --app-version X.Y.Z         version served as /app/version.txt (default: this build's)\n"
         "  --announcement-file PATH    JSON {\"id\", \"title\", \"content\"} shown to every user\n"
         "  --seed N                    fixes the draws' randomness (tests)\n"
         "  --test-password-hash        cheapest argon2id setting (tests only: weak against guessing)\n"
         "  --ai-stream-delay-ms N      pause between pieces of the built-in AI streams (default 25)\n"
         "  --threads N                 request threads (default: AI stream cap + 32)\n"
         "  --access-log                log method, path and status of every request to stderr\n"
         "  --help                      show this text\n";
}

std::variant<CommandLine, std::string> parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  auto& options = line.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      line.help = true;
      continue;
    }
    if (flag == "--test-password-hash") {
      options.passwordCost = domain::PasswordCost::minimal();
      continue;
    }
    if (flag == "--access-log") {
      options.accessLog = true;
      continue;
    }
    // Every flag past this point needs a value. A last flag with nothing after it is refused
    // before its name is looked at, so an unknown flag at the end also gets the missing-value
    // message.
    if (i + 1 >= arguments.size()) {
      return "missing value after " + std::string(flag);
    }
    const std::string_view value = arguments[++i];
    const auto refuse = [&] { return "invalid value for " + std::string(flag) + ": " + std::string(value); };
    if (flag == "--listen") {
      if (!parseListen(value, options)) {
        return refuse();
      }
    } else if (flag == "--db") {
      if (value.empty()) {
        return refuse();
      }
      options.databasePath = std::string(value);
    } else if (flag == "--time-zone") {
      if (value.empty()) {
        return refuse();
      }
      options.timeZone = std::string(value);
    } else if (flag == "--app-version") {
      if (!isVersion(value)) {
        return refuse();
      }
      options.appVersion = std::string(value);
    } else if (flag == "--announcement-file") {
      // The path is only stored here; the file is not opened.
      line.announcementFile = std::string(value);
    } else if (flag == "--seed") {
      const auto seed = number<std::uint64_t>(value);
      if (!seed) {
        return refuse();
      }
      options.seed = *seed;
    } else if (flag == "--ai-stream-delay-ms") {
      const auto delay = number<int>(value);
      if (!delay || *delay < 0 || *delay > 10'000) {
        return refuse();
      }
      options.aiStreamDelayMs = *delay;
    } else if (flag == "--threads") {
      const auto threads = number<int>(value);
      // Values below 4 are refused, so an explicit --threads is always positive and always
      // replaces the default that TaskServer computes when threads is not positive.
      if (!threads || *threads < 4 || *threads > 4096) {
        return refuse();
      }
      options.threads = *threads;
    } else {
      return "unknown option " + std::string(flag);
    }
  }
  return line;
}

std::variant<domain::Announcement, std::string> readAnnouncementFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return "cannot read announcement file " + path;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // With exceptions off, bad JSON parses to a discarded value, which is not an object, so a syntax
  // error gets the same message as a missing id.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object() || !json.contains("id") || !json.at("id").is_number_integer()) {
    return "announcement file " + path + " needs a JSON object with an integer \"id\"";
  }
  domain::Announcement announcement;
  announcement.id = json.at("id").get<std::int64_t>();
  // title and content are optional. A missing or null one leaves its field untouched, and any
  // other non-string type refuses the whole file.
  for (const auto& [key, target] : {std::pair{"title", &announcement.title}, std::pair{"content", &announcement.content}}) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
      continue;
    }
    if (!found->is_string()) {
      return "announcement file " + path + ": \"" + key + "\" must be text";
    }
    *target = found->get<std::string>();
  }
  return announcement;
}

}  // namespace tandrel::app
