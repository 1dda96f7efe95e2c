#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 helpers for the AI texts. "Characters" here are user-perceived units: a code point together with
// the variation selectors, skin tones, keycaps and joiners that belong to it, so an emoji is never cut apart.
namespace tandrel::ai {

// Number of code points; malformed bytes count one each.
std::size_t codePointCount(std::string_view text);

// The text cut into characters (see above), each a complete UTF-8 sequence.
std::vector<std::string_view> characters(std::string_view text);

// Whether the character (one element of characters()) is an emoji.
bool isEmoji(std::string_view character);

// The text without the emojis and white space it begins with.
std::string_view withoutLeadingEmoji(std::string_view text);

// At most `maxCharacters` characters of the text; a cut text ends with "…".
std::string truncated(std::string_view text, std::size_t maxCharacters);

// Cuts the text into pieces of 2 to 6 characters for streaming. The sizes come from `seed`, so the same text
// and seed always give the same pieces; only a text of one character gives a shorter piece.
std::vector<std::string> streamPieces(std::string_view text, std::uint64_t seed);

// FNV-1a, stable across runs and platforms: picks wording variants deterministically.
std::uint64_t stableHash(std::string_view text);

}  // namespace tandrel::ai
