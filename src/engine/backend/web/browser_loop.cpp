#include "engine/backend/web/browser_loop.h"

#include <emscripten.h>

#include <utility>

namespace engine::backend {
namespace {

// On the heap: the stack of the caller that started the loop is given back to the page.
struct Loop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void Step(void* data) {
  auto* loop = static_cast<Loop*>(data);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int code = loop->finish();
  delete loop;
  emscripten_force_exit(code);
}

}  // namespace

void RunInBrowser(std::function<bool()> frame, std::function<int()> finish) {
  // 0 frames per second: the browser's animation frames; true: this call does not return.
  emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(finish)}, 0, true);
}

}  // namespace engine::backend
