#include "engine/backend/web/page_leave.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, page_leave, (), {
  if (Module.leavePage) Module.leavePage();
});
// clang-format on

}  // namespace

namespace engine::backend {

void PageLeave() { page_leave(); }

}  // namespace engine::backend
