// RGBA colour with float channels from 0 to 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend bool operator==(const Color&, const Color&) = default;

  std::uint8_t R8() const;
  std::uint8_t G8() const;
  std::uint8_t B8() const;
  std::uint8_t A8() const;
};

// "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
