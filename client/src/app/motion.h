#pragma once

#include <optional>

namespace tandrel {

// Whether animations are reduced: the user's preference when set, otherwise the system's setting.
constexpr bool motionReduced(std::optional<bool> preference, bool systemDisablesAnimations)
{
    return preference.value_or(systemDisablesAnimations);
}

// The operating system's "turn off animations" setting (TANDREL_REDUCE_MOTION=1 forces it where the
// system has no such setting we can read).
bool systemDisablesAnimations();

} // namespace tandrel
