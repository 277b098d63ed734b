#include "engine/backend/web/page_activation.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, page_activated, (), {
  return !navigator.userActivation || navigator.userActivation.hasBeenActive;
});
// clang-format on

}  // namespace

namespace engine::backend {

bool PageActivated() { return page_activated() != 0; }

}  // namespace engine::backend
