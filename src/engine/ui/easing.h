// Easing curves for motion between two places: each maps progress 0..1 to a share of the way,
// 0 at the start and 1 at the end (back overshoots on the way).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Easing { Linear, OutCubic, InOutCubic, OutBack };

float Ease(Easing easing, float t);
// "linear", "outCubic", "inOutCubic", "outBack"; nothing for any other name.
std::optional<Easing> EasingNamed(std::string_view name);

}  // namespace engine
