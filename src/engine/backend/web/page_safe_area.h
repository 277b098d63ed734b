// The part of the canvas a phone's notch and rounded corners leave clear, as the page measures
// it from env(safe-area-inset-*).
#pragma once

#include <optional>

#include "engine/base/math.h"

namespace engine::backend {

// In drawable pixels, y down; nothing when the page does not say.
std::optional<Rect> PageSafeArea();

}  // namespace engine::backend
