#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tandrel::http {

// Writes JSON text straight into one string, without building a document first: answers such as the account
// bundle hold thousands of values, and a document tree costs several times the writing itself.
// Texts must be valid UTF-8 (every stored text passed the JSON reader on its way in).
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The next value is this member of the open object.
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view text);
  JsonWriter& number(std::int64_t value);
  JsonWriter& decimal(double value);
  JsonWriter& boolean(bool value);
  JsonWriter& null();
  JsonWriter& optionalString(const std::optional<std::string>& text);
  JsonWriter& optionalNumber(const std::optional<std::int64_t>& value);

  // Room for a large answer up front, so the text is not copied over and over while it grows.
  void reserve(std::size_t bytes) { m_text.reserve(bytes); }
  std::string take() { return std::move(m_text); }

 private:
  void _separate();

  std::string m_text;
  bool m_first = true;  // nothing written yet in the open object or array
};

}  // namespace tandrel::http
