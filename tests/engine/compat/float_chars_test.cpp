// The C-library float conversions give the standard library's results: each table row holds for
// both, and seeded random floats print the same text and read back exactly.
#include "engine/compat/float_chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace engine::compat {
namespace {

using ToChars = std::to_chars_result (*)(char*, char*, float);
using FromChars = std::from_chars_result (*)(const char*, const char*, float&);

// A plain function with exactly the ToChars signature, so the table can hold its address. The
// float argument picks the overload, and with no format or precision given the shortest exact text
// is written.
std::to_chars_result StdToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
// The wrapper also hides the standard function's fourth, defaulted format parameter, which a
// FromChars pointer could not express.
std::from_chars_result StdFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

struct Writers {
  const char* name;
  ToChars write;
  FromChars read;
};
// A row that fails under "std" too points to the expectation, not to the conversion under test.
const Writers kBoth[] = {{"std", StdToChars, StdFromChars},
                         {"compat", FloatToChars, FloatFromChars}};

std::string Text(ToChars write, float value) {
  // Ample room: a long case such as -1.1754944e-38 takes 14 characters.
  char text[64];
  auto [end, error] = write(text, text + sizeof text, value);
  // No terminator is written, so the string must be cut at `end`. "<error>" matches no number's
  // text.
  return error == std::errc() ? std::string(text, end) : "<error>";
}

TEST(FloatChars, WritesTheShortestTextThatReadsBack) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* text;
  };
  // The shorter notation wins: 0.0001 takes six characters in fixed form and five as 1e-04. On a
  // tie fixed form is kept, as with 0.001 against 1e-03.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {100.0f, "100"},
      {45.5f, "45.5"},
      {0.1f, "0.1"},
      {1.0f / 3, "0.33333334"},
      {-2.75f, "-2.75"},
      {0.001f, "0.001"},
      {0.0001f, "1e-04"},
      {1e10f, "1e+10"},
      {123456789.0f, "123456792"},
      {16777216.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {1.17549435e-38f, "1.1754944e-38"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const Writers& w : kBoth) {
    for (const Case& c : cases) EXPECT_EQ(Text(w.write, c.value), c.text) << w.name;
  }
}

TEST(FloatChars, ReportsATooSmallBuffer) {
  for (const Writers& w : kBoth) {
    char text[3];
    // 45.5 needs four characters, one more than the buffer has; on failure `end` is the buffer's
    // end, not the place where writing stopped.
    auto [end, error] = w.write(text, text + sizeof text, 45.5f);
    EXPECT_EQ(error, std::errc::value_too_large) << w.name;
    EXPECT_EQ(end, text + sizeof text) << w.name;
  }
}

TEST(FloatChars, RandomFloatsPrintAsTheStandardDoesAndReadBack) {
  std::mt19937 random(20261224);
  for (int i = 0; i < 20000; ++i) {
    // Drawing raw bits instead of a numeric range reaches subnormals, both signs and the whole
    // spread of exponents.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Many NaN bit patterns share one text, so their bits could not be recovered from it.
    if (std::isnan(value)) continue;
    const std::string text = Text(FloatToChars, value);
    ASSERT_EQ(text, Text(StdToChars, value)) << std::bit_cast<std::uint32_t>(value);
    float back = 0;
    FloatFromChars(text.data(), text.data() + text.size(), back);
    // Bits are compared because 0 == -0 would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
  }
}

TEST(FloatChars, ReadsOnlyWhatFromCharsReads) {
  struct Case {
    std::string_view text;
    std::errc error;
    std::size_t used;  // characters read
    float value;       // when read
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Reading stops at the longest valid prefix: "1e" has no exponent digits, so only the 1 is used.
  // An out-of-range number still counts its characters as read, four for "1e50".
  const Case cases[] = {
      {"1.5", std::errc(), 3, 1.5f},
      {"-2", std::errc(), 2, -2.0f},
      {".5", std::errc(), 2, 0.5f},
      {"12.5%", std::errc(), 4, 12.5f},
      {"1e3", std::errc(), 3, 1000.0f},
      {"1e", std::errc(), 1, 1.0f},
      {"0x10", std::errc(), 1, 0.0f},
      {"inf", std::errc(), 3, inf},
      {"1e-40", std::errc(), 5, 1e-40f},
      {"", std::errc::invalid_argument, 0, 0},
      {"-", std::errc::invalid_argument, 0, 0},
      {"+1", std::errc::invalid_argument, 0, 0},
      {" 1", std::errc::invalid_argument, 0, 0},
      {".", std::errc::invalid_argument, 0, 0},
      {"abc", std::errc::invalid_argument, 0, 0},
      {"1e50", std::errc::result_out_of_range, 4, 0},
      {"-1e-50", std::errc::result_out_of_range, 6, 0},
  };
  for (const Writers& w : kBoth) {
    for (const Case& c : cases) {
      // No row yields 7, so finding it afterwards proves that a failed read left the output alone.
      float value = 7.0f;
      auto [end, error] = w.read(c.text.data(), c.text.data() + c.text.size(), value);
      EXPECT_EQ(error, c.error) << w.name << " '" << c.text << "'";
      EXPECT_EQ(end - c.text.data(), static_cast<std::ptrdiff_t>(c.used))
          << w.name << " '" << c.text << "'";
      EXPECT_EQ(value, c.error == std::errc() ? c.value : 7.0f) << w.name << " '" << c.text << "'";
    }
  }
}

}  // namespace
}  // namespace engine::compat
