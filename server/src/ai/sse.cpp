/*
 * Frames the service's outgoing events and splits incoming streams. feed() builds one line at a
 * time and hands each complete line to the handler, and sseDataPayload() takes the trimmed text of
 * a data line. Once the handler returns false, the splitter stays stopped and never calls it
 * again.
 */
#include "sse.h"

#include <nlohmann/json.hpp>

namespace tandrel::ai {

std::string sseTextEvent(std::string_view piece) {
  const nlohmann::json event = {{"t", piece}};
  // Pieces are cut on character boundaries; `replace` only guards against bytes an upstream got wrong.
  return "data: " + event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
}

std::string sseDoneEvent() { return "data: [DONE]\n\n"; }

SseLineSplitter::SseLineSplitter(LineHandler onLine) : m_onLine(std::move(onLine)) {}

bool SseLineSplitter::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (m_stopped) {
      return false;
    }
    // Dropping the LF of a CR LF keeps "a\r\nb" from yielding an empty line between "a" and "b",
    // even when the CR and the LF arrive in separate feed() calls.
    if (c == '\n' && m_afterCarriageReturn) {
      m_afterCarriageReturn = false;
      continue;
    }
    m_afterCarriageReturn = c == '\r';
    if (c == '\n' || c == '\r') {
      m_stopped = !m_onLine(m_line);
      m_line.clear();
    } else {
      m_line.push_back(c);
    }
  }
  return !m_stopped;
}

bool SseLineSplitter::finish() {
  if (m_stopped) {
    return false;
  }
  if (!m_line.empty()) {
    m_stopped = !m_onLine(m_line);
    m_line.clear();
  }
  return !m_stopped;
}

bool sseDataPayload(std::string_view line, std::string_view& payload) {
  constexpr std::string_view kPrefix = "data:";
  if (!line.starts_with(kPrefix)) {
    return false;
  }
  payload = line.substr(kPrefix.size());
  const auto first = payload.find_first_not_of(" \t");
  // A line of only "data:" and blanks still counts as a data line, with an empty payload.
  if (first == std::string_view::npos) {
    payload = {};
    return true;
  }
  const auto last = payload.find_last_not_of(" \t");
  payload = payload.substr(first, last - first + 1);
  return true;
}

}  // namespace tandrel::ai
