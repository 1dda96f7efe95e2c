#pragma once

#include <string_view>

namespace tandrel::ai {

// One diagnostic line on standard error (std::clog), written whole even when threads log at once.
// Callers never pass the upstream key or anything derived from it.
void aiLog(std::string_view message);

}  // namespace tandrel::ai
