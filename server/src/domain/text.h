#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text rules for UTF-8 input that has already passed a JSON reader (so it is valid UTF-8).
namespace tandrel::domain {

// Length in characters (code points), the unit of every length limit of the service.
std::size_t characterCount(std::string_view text);

// The text without white space (ASCII and Unicode spaces, including the ideographic space) at either end.
std::string trimmed(std::string_view text);

bool isBlank(std::string_view text);

// C0 and C1 control characters and DEL.
bool hasControlCharacters(std::string_view text);

}  // namespace tandrel::domain
