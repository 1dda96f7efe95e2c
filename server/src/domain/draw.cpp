/*
 * Classifies rewards by their share of a pool and picks entries uniformly through a shared,
 * mutex-guarded mt19937_64.
 */
#include "domain/draw.h"

namespace tandrel::domain {
namespace {

std::uint64_t entropySeed() {
  std::random_device device;
  // Two draws of the device fill the high and low 32 bits of the seed.
  return (std::uint64_t{device()} << 32) | device();
}

}  // namespace

int rarityLevel(std::size_t shares, std::size_t poolSize) {
  if (shares == 0 || poolSize == 0) {
    return 0;
  }
  // Compared as shares / size against p / 100 in integers, so 1 of 20 is exactly 5 %.
  const auto percentOf = [&](std::size_t percent) { return shares * 100 < percent * poolSize; };
  // One share of 20 gives 100 < 100, false, so it is not SP; the next test gives 100 < 200, true,
  // so it is level 3.
  if (percentOf(5)) {
    return 4;
  }
  if (percentOf(10)) {
    return 3;
  }
  if (percentOf(15)) {
    return 2;
  }
  if (percentOf(30)) {
    return 1;
  }
  return 0;
}

DrawPicker::DrawPicker(std::optional<std::uint64_t> seed) : m_engine(seed ? *seed : entropySeed()) {}

std::size_t DrawPicker::pick(std::size_t poolSize) {
  // poolSize must be at least 1; draw refuses an empty pool before calling this.
  std::uniform_int_distribution<std::size_t> uniform(0, poolSize - 1);
  std::lock_guard lock(m_mutex);
  return uniform(m_engine);
}

}  // namespace tandrel::domain
