// A small random number generator whose sequence is the same everywhere, so
// that a test's random runs can be replayed from their seed.
#ifndef TOLVANE_TESTS_E2E_SEEDED_RANDOM_H_
#define TOLVANE_TESTS_E2E_SEEDED_RANDOM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ >> 11);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  std::string Bytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(Next());
    return bytes;
  }
  template <typename T>
  const T& Pick(const std::vector<T>& items) { return items[Below(static_cast<int>(items.size()))]; }

 private:
  uint64_t state_;
};

#endif  // TOLVANE_TESTS_E2E_SEEDED_RANDOM_H_
