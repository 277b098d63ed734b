// Counters that only grow (score, level) stop at the integer limit instead of wrapping: a
// tampered save can start them there.
#pragma once

#include <algorithm>
#include <limits>

constexpr int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
