#pragma once

#include <QString>

#include <optional>

namespace tandrel {

// Task names open with an emoji (the task's "monster" in focus mode). Texts are walked by extended
// grapheme clusters so that an emoji made of several code points (skin tone, joiners, variation
// selector, flag, keycap) is always taken whole.

// True when the cluster is an emoji: it holds an Extended_Pictographic code point, or it is a flag
// (a pair of regional indicators) or a keycap (a base followed by the enclosing keycap mark).
bool isEmojiGrapheme(const QString& grapheme);

// The first emoji cluster anywhere in the text.
std::optional<QString> firstEmoji(const QString& text);

// The first cluster after leading white space, when it is an emoji.
std::optional<QString> leadingEmoji(const QString& text);

// The text without its leading emoji (when it has one), trimmed.
QString withoutLeadingEmoji(const QString& text);

} // namespace tandrel
