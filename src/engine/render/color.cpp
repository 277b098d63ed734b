/*
 * Converts colour channels between floats from 0 to 1, bytes and hex text.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint8_t To8(float v) {
  // Clamped first, so out-of-range channels saturate instead of wrapping; 0.5 gives 127.5, which
  // rounds to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::uint8_t Color::R8() const { return To8(r); }
std::uint8_t Color::G8() const { return To8(g); }
std::uint8_t Color::B8() const { return To8(b); }
std::uint8_t Color::A8() const { return To8(a); }

std::optional<Color> ParseHexColor(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "#FF8000" gives 1, 128/255 (about 0.502) and 0, and To8 turns these back into the same
    // bytes.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
