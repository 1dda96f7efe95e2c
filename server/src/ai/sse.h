#pragma once

#include <functional>
#include <string>
#include <string_view>

// Server-sent events: the framing of the service's own streams, and a line splitter for the streams it reads.
namespace tandrel::ai {

// One event carrying a piece of text: `data: {"t": "<piece>"}` and a blank line. Newlines inside the piece
// travel escaped in the JSON string, so an event is always exactly one line.
std::string sseTextEvent(std::string_view piece);

// The event that ends an answer.
std::string sseDoneEvent();

// Splits a byte stream into lines at LF, CR LF or CR, whatever the packet boundaries. A line is handed on only
// once complete, so a UTF-8 sequence cut by the network is whole again by the time it is looked at.
class SseLineSplitter {
 public:
  using LineHandler = std::function<bool(std::string_view line)>;

  // `onLine` returns false to stop; feed() then returns false too and ignores the rest.
  explicit SseLineSplitter(LineHandler onLine);

  bool feed(std::string_view bytes);
  // Hands on a last line that had no terminator.
  bool finish();

 private:
  LineHandler m_onLine;
  std::string m_line;
  bool m_afterCarriageReturn = false;
  bool m_stopped = false;
};

// The payload of a "data:" line (first column, lower case) with white space trimmed; nothing for other lines.
bool sseDataPayload(std::string_view line, std::string_view& payload);

}  // namespace tandrel::ai
