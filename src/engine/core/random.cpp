#include "engine/core/random.h"

#include <cmath>

namespace engine {

int Random::RangeExclusive(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Drawn in 64 bits so that the widest int range cannot overflow.
  std::uniform_int_distribution<std::int64_t> dist(minInclusive, maxInclusive);
  return static_cast<int>(dist(gen_));
}

float Random::Value(float min, float max) {
  if (max <= min) return min;
  // 2^24 + 1 evenly spaced steps make both ends reachable.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> dist(0, kSteps);
  float t = static_cast<float>(dist(gen_)) / static_cast<float>(kSteps);
  // lerp, not min + (max - min) * t: that overflows for wide ranges and can round past max.
  return std::lerp(min, max, t);
}

}  // namespace engine
