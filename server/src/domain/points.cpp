/*
 * Computes point awards per level and rounds hundredths down to whole points.
 */
#include "domain/points.h"

namespace tandrel::domain::points {

int forStep(std::optional<int> level) {
  // A level-2 step earns 3; no level counts as 1 and earns 2.
  return 1 + level.value_or(1);
}

int forTask(std::optional<int> level) {
  // Level 3 earns 11; no level earns 7.
  return 5 + 2 * level.value_or(1);
}

std::int64_t wholePoints(std::int64_t hundredths) {
  const std::int64_t whole = hundredths / kHundredths;
  // Rounds toward minus infinity: -150 gives -1 with remainder -50, so the result is -2.
  return (hundredths % kHundredths < 0) ? whole - 1 : whole;
}

}  // namespace tandrel::domain::points
