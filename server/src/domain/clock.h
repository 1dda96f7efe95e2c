#pragma once

#include "domain/records.h"

#include <functional>

namespace tandrel::domain {

// Every "now" of the service goes through one of these, so tests can move time.
using Clock = std::function<Instant()>;

inline Instant systemNow() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

}  // namespace tandrel::domain
