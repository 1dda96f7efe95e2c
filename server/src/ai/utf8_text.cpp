/*
 * decodeAt() reads UTF-8 one code point at a time, and characterLength() groups code points into
 * user-perceived characters; every cutter below builds on these two. Malformed bytes never stall a
 * walk: each is read as one replacement code point of length one, so positions always advance.
 * streamPieces() draws its sizes from splitMix() seeded by the caller, and stableHash() depends
 * only on the bytes, so both repeat exactly for the same input.
 */
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

constexpr char32_t kReplacement = 0xFFFD;

// The high bits of the lead byte give the sequence length (0xxxxxxx one, 110xxxxx two, 1110xxxx
// three, 11110xxx four), and its low bits start the code point; each continuation byte then adds
// six bits. A stray continuation byte, a sequence cut off by the end of the text, or a bad
// continuation byte all give the replacement code point with length 1, so the caller resumes at
// the very next byte.
Decoded decodeAt(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t codePoint = 0;
  if (lead < 0x80) {
    return {lead, 1};
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return {kReplacement, 1};
  }
  if (pos + length > text.size()) {
    return {kReplacement, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      return {kReplacement, 1};
    }
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// Code points that attach to the one before them.
bool isExtender(char32_t c) {
  return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F) || (c >= 0x0300 && c <= 0x036F);
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

// Length in bytes of the character that starts at `pos`.
std::size_t characterLength(std::string_view text, std::size_t pos) {
  auto first = decodeAt(text, pos);
  std::size_t end = pos + first.length;
  if (isRegionalIndicator(first.codePoint) && end < text.size()) {
    const auto second = decodeAt(text, end);
    if (isRegionalIndicator(second.codePoint)) {
      end += second.length;
    }
  }
  while (end < text.size()) {
    const auto next = decodeAt(text, end);
    if (isExtender(next.codePoint)) {
      end += next.length;
    } else if (next.codePoint == kZeroWidthJoiner && end + next.length < text.size()) {
      end += next.length;
      end += decodeAt(text, end).length;
    } else {
      break;
    }
  }
  return end - pos;
}

bool isBlank(std::string_view character) { return character == " " || character == "\t" || character == "\u3000"; }

std::uint64_t splitMix(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

std::size_t codePointCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += decodeAt(text, pos).length) {
    ++count;
  }
  return count;
}

std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> result;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto length = characterLength(text, pos);
    result.push_back(text.substr(pos, length));
    pos += length;
  }
  return result;
}

bool isEmoji(std::string_view character) {
  if (character.empty()) {
    return false;
  }
  const auto c = decodeAt(character, 0).codePoint;
  if ((c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
      (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x2190 && c <= 0x21FF)) {
    return true;
  }
  // A plain character turned into an emoji by a variation selector or a keycap (for example "1️⃣").
  return character.find("\uFE0F") != std::string_view::npos || character.find("\u20E3") != std::string_view::npos;
}

std::string_view withoutLeadingEmoji(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto length = characterLength(text, pos);
    const auto character = text.substr(pos, length);
    if (!isEmoji(character) && !isBlank(character)) {
      break;
    }
    pos += length;
  }
  return text.substr(pos);
}

// The ellipsis takes the last of the maxCharacters places: 10 characters cut to 4 give the first 3
// plus "…". A non-empty text cut to 0 gives just "…".
std::string truncated(std::string_view text, std::size_t maxCharacters) {
  const auto units = characters(text);
  if (units.size() <= maxCharacters) {
    return std::string(text);
  }
  std::string result;
  for (std::size_t i = 0; i + 1 < maxCharacters; ++i) {
    result += units[i];
  }
  return result + "…";
}

std::vector<std::string> streamPieces(std::string_view text, std::uint64_t seed) {
  constexpr std::size_t kMin = 2;
  constexpr std::size_t kMax = 6;
  const auto units = characters(text);
  std::vector<std::string> pieces;
  std::uint64_t state = seed;
  std::size_t index = 0;
  while (index < units.size()) {
    const std::size_t left = units.size() - index;
    // Sizes run from 2 to 6 (2 plus the draw modulo 5). With 5 characters left, a draw of 4
    // becomes 5 and takes them all. With 7 left, a draw of 6 becomes 5 and leaves 2.
    std::size_t size = kMin + splitMix(state) % (kMax - kMin + 1);
    if (size >= left) {
      size = left;
    } else if (left - size < kMin) {
      // Never leave a single character for the last piece.
      size = size < kMax ? size + 1 : size - 1;
    }
    std::string piece;
    for (std::size_t i = 0; i < size; ++i) {
      piece += units[index + i];
    }
    pieces.push_back(std::move(piece));
    index += size;
  }
  return pieces;
}

std::uint64_t stableHash(std::string_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

}  // namespace tandrel::ai
