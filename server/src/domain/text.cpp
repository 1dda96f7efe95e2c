/*
 * Provides character-level text rules built on a small UTF-8 decoder. Code points are decoded one
 * at a time from byte offsets and then classed as white space or as control characters. Counting
 * needs no decoding, only the skipping of continuation bytes.
 */
#include "domain/text.h"

#include <array>

namespace tandrel::domain {
namespace {

struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

// Decodes the code point at `at`; input is valid UTF-8, a stray byte counts as one character.
Decoded decodeAt(std::string_view text, std::size_t at) {
  // The lead byte fixes the length: 0xF0 and up takes four bytes, 0xE0 three, 0xC0 two, and
  // anything lower one; the lead's marker bits are masked off. Example: é is C3 A9, which gives
  // 0x03 and then (0x03 << 6) | 0x29 = 0xE9.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  char32_t value = lead;
  if (lead >= 0xF0) {
    length = 4;
    value = lead & 0x07U;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0FU;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1FU;
  }
  // A sequence cut off by the end of the text is read as its lead byte alone, so callers always
  // advance and never read past the end.
  if (at + length > text.size()) {
    return {lead, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
  }
  return {value, length};
}

bool isSpace(char32_t c) {
  constexpr std::array<char32_t, 10> kSpaces{0x85, 0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF, 0x180E};
  // Tab through carriage return, the ASCII space and the run U+2000 to U+200A are tested as
  // ranges; the array holds the remaining single code points.
  if (c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A)) {
    return true;
  }
  for (char32_t space : kSpaces) {
    if (c == space) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char byte : text) {
    // Every byte that is not a continuation byte (10xxxxxx) starts a character. For example, 日本 is
    // six bytes and counts 2.
    if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U) {
      ++count;
    }
  }
  return count;
}

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto decoded = decodeAt(text, begin);
    if (!isSpace(decoded.codePoint)) {
      break;
    }
    begin += decoded.length;
  }
  // contentEnd tracks the end of the last non-space character, so trailing spaces are dropped. An
  // empty or all-space text yields an empty string.
  std::size_t end = begin;
  std::size_t contentEnd = begin;
  while (end < text.size()) {
    const auto decoded = decodeAt(text, end);
    end += decoded.length;
    if (!isSpace(decoded.codePoint)) {
      contentEnd = end;
    }
  }
  return std::string(text.substr(begin, contentEnd - begin));
}

bool isBlank(std::string_view text) {
  return trimmed(text).empty();
}

bool hasControlCharacters(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = decodeAt(text, at);
    const char32_t c = decoded.codePoint;
    // Tab, line feed and carriage return are below 0x20, so text containing them has control
    // characters.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
      return true;
    }
    at += decoded.length;
  }
  return false;
}

}  // namespace tandrel::domain
