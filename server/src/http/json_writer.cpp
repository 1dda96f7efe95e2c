/*
 * Builds JSON text by appending to one string, with one flag deciding where commas go. Each value
 * writer calls _separate first; beginObject, beginArray and key set the flag so the next value
 * gets no comma, and the end calls clear it so a following sibling does. Strings go through
 * appendEscaped, which copies plain spans in bulk. Nothing here checks nesting: callers must pair
 * begins with ends and put a key before each object member.
 */
#include "http/json_writer.h"

#include <charconv>

namespace tandrel::http {
namespace {

// Only the quote, the backslash and bytes below 0x20 are rewritten; every other byte, UTF-8
// sequences included, is copied as is. `run` marks where the pending plain span starts; that span
// is flushed before each escape and once more at the end.
void appendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') {
      continue;
    }
    out.append(text, run, i - run);
    run = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

}  // namespace

// Example: beginObject, key("a"), number(1), key("b") writes {"a":1,"b": with a comma only before
// "b", because number cleared the flag.
void JsonWriter::_separate() {
  if (!m_first) {
    m_text += ',';
  }
  m_first = false;
}

JsonWriter& JsonWriter::beginObject() {
  _separate();
  m_text += '{';
  m_first = true;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  m_text += '}';
  m_first = false;
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  _separate();
  m_text += '[';
  m_first = true;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  m_text += ']';
  m_first = false;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  _separate();
  appendEscaped(m_text, name);
  m_text += ':';
  // The value that follows belongs to this key: no comma before it.
  m_first = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  _separate();
  appendEscaped(m_text, text);
  return *this;
}

JsonWriter& JsonWriter::number(std::int64_t value) {
  _separate();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  m_text.append(digits, end);
  return *this;
}

JsonWriter& JsonWriter::decimal(double value) {
  _separate();
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  m_text.append(digits, end);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
  _separate();
  m_text += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  _separate();
  m_text += "null";
  return *this;
}

JsonWriter& JsonWriter::optionalString(const std::optional<std::string>& text) {
  return text ? string(*text) : null();
}

JsonWriter& JsonWriter::optionalNumber(const std::optional<std::int64_t>& value) {
  return value ? number(*value) : null();
}

}  // namespace tandrel::http
