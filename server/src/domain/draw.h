#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tandrel::domain {

// Inventory level of a reward by its share of the pool: 4 SP (under 5 %), 3 SSR (under 10 %), 2 SR (under
// 15 %), 1 R (under 30 %), 0 N (30 % and more, or not in the pool at all).
int rarityLevel(std::size_t shares, std::size_t poolSize);

// Uniform choice of a pool entry. Seeded for reproducible tests, otherwise seeded from the system's entropy.
// Safe to share between threads.
class DrawPicker {
 public:
  explicit DrawPicker(std::optional<std::uint64_t> seed);

  std::size_t pick(std::size_t poolSize);

 private:
  std::mutex m_mutex;
  std::mt19937_64 m_engine;
};

}  // namespace tandrel::domain
