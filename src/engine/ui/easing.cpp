/*
 * Computes the easing curves and looks them up by their text names; input outside 0..1 is not
 * clamped.
 */
#include "engine/ui/easing.h"

#include <array>
#include <utility>

namespace engine {

float Ease(Easing easing, float t) {
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::OutCubic: {
      const float u = 1 - t;
      // Fast first, then slowing: at t = 0.5 the result is already 1 - 0.125 = 0.875.
      return 1 - u * u * u;
    }
    case Easing::InOutCubic: {
      // The halves meet at t = 0.5, where both formulas give 0.5.
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    case Easing::OutBack: {
      constexpr float kBack = 1.70158f;  // about a tenth past the end at its furthest
      const float u = t - 1;
      // At t = 0.5, u is -0.5 and the result about 1.088, past the end; at t = 1 both terms vanish
      // and leave 1.
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
  }
  return t;
}

std::optional<Easing> EasingNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Easing>, 4> kNames{{
      {"linear", Easing::Linear},
      {"outCubic", Easing::OutCubic},
      {"inOutCubic", Easing::InOutCubic},
      {"outBack", Easing::OutBack},
  }};
  for (const auto& [known, easing] : kNames) {
    if (known == name) return easing;
  }
  return std::nullopt;
}

}  // namespace engine
