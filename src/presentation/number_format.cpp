#include "presentation/number_format.h"

#include <cmath>
#include <cstdlib>

std::string ZeroPadded(long long value, int digits) {
  std::string text = std::to_string(std::llabs(value));
  if (static_cast<int>(text.size()) < digits) {
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  }
  return value < 0 ? "-" + text : text;
}

std::string RoundedZeroPadded(float value, int digits) {
  return ZeroPadded(std::llround(static_cast<double>(value)), digits);
}
