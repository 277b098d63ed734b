/*
 * Writes whole numbers into a string, padded with zeros to a minimum width; the returning and the
 * rounding forms both end in WriteZeroPadded.
 */
#include "presentation/number_format.h"

#include <charconv>
#include <cmath>

std::string ZeroPadded(long long value, int digits) {
  std::string text;
  WriteZeroPadded(text, value, digits);
  return text;
}

void WriteZeroPadded(std::string& text, long long value, int digits) {
  // The magnitude as unsigned, which also holds that of the most negative value.
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  // A 64-bit magnitude has at most 20 digits, so to_chars has room and its error code needs no
  // check.
  char figures[24];
  const char* end = std::to_chars(figures, figures + sizeof figures, magnitude).ptr;
  const auto length = static_cast<std::size_t>(end - figures);
  text.clear();
  if (value < 0) text.push_back('-');
  // A number longer than `digits` is written whole: 123456 with 5 stays 123456.
  if (digits > 0 && length < static_cast<std::size_t>(digits)) {
    text.append(static_cast<std::size_t>(digits) - length, '0');
  }
  text.append(figures, length);
}

void WriteRoundedZeroPadded(std::string& text, float value, int digits) {
  WriteZeroPadded(text, std::llround(static_cast<double>(value)), digits);
}
