#include "engine/backend/web/page_safe_area.h"

#include <emscripten.h>

namespace {

// Module.safeArea() is the page's: [x, y, width, height] in canvas pixels. The body is
// JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, page_safe_area, (float* out), {
  const area = Module.safeArea && Module.safeArea();
  if (!area || area.length !== 4) return 0;
  HEAPF32.set(area, out >> 2);
  return 1;
});
// clang-format on

}  // namespace

namespace engine::backend {

std::optional<Rect> PageSafeArea() {
  float area[4];
  if (!page_safe_area(area)) return std::nullopt;
  return Rect{area[0], area[1], area[2], area[3]};
}

}  // namespace engine::backend
