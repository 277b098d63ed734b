#include "engine/backend/web/page_vibrate.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// The browser takes whole milliseconds and has no strength; a browser without the call (or one
// that refuses it before the first touch) vibrates not at all.
// clang-format off
EM_JS(void, page_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

}  // namespace

namespace engine::backend {

void PageVibrate(const Vibration& v) {
  page_vibrate(static_cast<int>(std::max(v.seconds, 0.0f) * 1000));
}

}  // namespace engine::backend
