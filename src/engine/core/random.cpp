#include "engine/core/random.h"

#include <algorithm>
#include <limits>

namespace engine {

// The distributions are our own: the standard library's differ between C++ libraries (the
// browser build's is not the desktop's), and a run recorded on one must replay on the other.
// The generator's output itself is fixed by the standard.
std::uint64_t Random::Below(std::uint64_t bound) {
  // Rejection of the top remainder keeps every value equally likely.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
  std::uint64_t x = gen_();
  while (x >= limit) x = gen_();
  return x % bound;
}

int Random::RangeExclusive(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Counted in 64 bits so that the widest int range cannot overflow.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) -
                                               static_cast<std::int64_t>(minInclusive)) +
                    1;
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(Below(span)));
}

float Random::Value(float min, float max) {
  if (max <= min) return min;
  // 2^24 + 1 evenly spaced steps make both ends reachable.
  constexpr std::uint32_t kSteps = 1u << 24;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  // Weighted ends, not min + (max - min) * t: that overflows for wide ranges. Rounding may pass
  // max by an ulp; the clamp keeps the promise.
  return std::clamp((1 - t) * min + t * max, min, max);
}

std::uint64_t Random::Next() { return gen_(); }

}  // namespace engine
