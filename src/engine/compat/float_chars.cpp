#include "engine/compat/float_chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::compat {
namespace {

struct Decimal {
  bool negative = false;
  std::string digits;  // no point, no leading zero unless the value is zero
  int exponent = 0;    // of the first digit
};

bool ReadsBackAs(const char* text, float value) { return std::strtof(text, nullptr) == value; }

// The fewest significant digits that read back as `value`, correctly rounded.
Decimal ShortestDecimal(float value) {
  char text[32];
  for (int precision = 1;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    if (precision == 9 || ReadsBackAs(text, value)) break;
  }
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  d.exponent = std::atoi(p + 1);
  return d;
}

// A whole number prints every digit of its exact value, as the standard library does.
std::string Fixed(const Decimal& d, float value) {
  const int count = static_cast<int>(d.digits.size());
  std::string text = d.negative ? "-" : "";
  if (d.exponent < 0)
    return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  if (d.exponent >= count - 1) {
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    return whole;
  }
  const auto point = static_cast<std::size_t>(d.exponent + 1);
  return text + d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string Scientific(const Decimal& d) {
  std::string text = d.negative ? "-" : "";
  text += d.digits[0];
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
  char exponent[8];
  std::snprintf(exponent, sizeof exponent, "e%+03d", d.exponent);
  return text + exponent;
}

std::string ShortestText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  Decimal d = ShortestDecimal(value);
  std::string fixed = Fixed(d, value);
  std::string scientific = Scientific(d);
  return scientific.size() < fixed.size() ? scientific : fixed;
}

bool StartsNumber(const char* p, const char* last) {
  if (p == last) return false;
  const unsigned char c = static_cast<unsigned char>(*p);
  return std::isdigit(c) || c == '.' || std::tolower(c) == 'i' || std::tolower(c) == 'n';
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  const std::string text = ShortestText(value);
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  const char* p = first != last && *first == '-' ? first + 1 : first;
  if (!StartsNumber(p, last)) return {first, std::errc::invalid_argument};
  std::string text(first, last);
  // from_chars reads the 0 of "0x1p3" and stops; strtof would read it as hexadecimal.
  if (last - p > 1 && p[0] == '0' && std::tolower(static_cast<unsigned char>(p[1])) == 'x') {
    text.resize(static_cast<std::size_t>(p + 1 - first));
  }
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // A subnormal result is in range; only overflow to infinity or underflow to zero is not.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
    return {stop, std::errc::result_out_of_range};
  }
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace engine::compat
