// Seeded randomness for game code: the only draws the game makes, so every run repeats, and
// draws the same sequence in every build.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}

  void Seed(std::uint64_t seed) { gen_.seed(seed); }

  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int RangeExclusive(int minInclusive, int maxExclusive);

  // Uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
  int RangeInclusive(int minInclusive, int maxInclusive);

  // Uniform float in [min, max], both ends included.
  float Value(float min, float max);

  // 64 uniform bits (a seed for another generator).
  std::uint64_t Next();

 private:
  std::uint64_t Below(std::uint64_t bound);  // uniform in [0, bound), bound > 0

  std::mt19937_64 gen_;
};

}  // namespace engine
