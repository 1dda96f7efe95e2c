#pragma once

#include "core/state/ref.h"

#include <functional>

namespace tandrel {

// A preference read at the moment of use, so the services that hold one are not rebuilt when it changes.
using PreferenceReader = std::function<bool()>;

// AppSettings.soundEnabled and AppSettings.vibrationEnabled from settingsProvider, read at each call, for the
// holders of the feedback services.
PreferenceReader soundEnabledReader(state::Ref& ref);
PreferenceReader vibrationEnabledReader(state::Ref& ref);

} // namespace tandrel
