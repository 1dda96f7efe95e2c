#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace tandrel {

// The colour of a task without one, or whose colour text cannot be read.
inline constexpr quint32 kDefaultTaskColor = 0xFFB8B2A7;

// A task colour from its text: a decimal integer, or hexadecimal after "0x", read as 32-bit ARGB.
QColor colorFromString(const std::optional<QString>& text);

} // namespace tandrel
