#include "engine/backend/web/browser_loop.h"

#include <emscripten.h>

#include <utility>

namespace engine::backend {
namespace {

// On the heap: the stack of the caller that started the loop is given back to the page.
BrowserLoop* running = nullptr;

// The loop is not cancelled: that would end the program a second time once the page's loop
// notices, while an ended program is never called again.
void Step(void*) {
  if (running->frame()) return;
  const int code = running->finish();
  delete running;
  running = nullptr;
  emscripten_force_exit(code);
}

}  // namespace

void RunInBrowser(BrowserLoop loop) {
  running = new BrowserLoop(std::move(loop));
  // 0 frames per second: the browser's animation frames; true: this call does not return.
  emscripten_set_main_loop_arg(Step, nullptr, 0, true);
}

}  // namespace engine::backend

namespace {

void Tell(std::function<void()> engine::backend::BrowserLoop::*hook) {
  if (engine::backend::running && engine::backend::running->*hook)
    (engine::backend::running->*hook)();
}

}  // namespace

// The page's visibilitychange handler: a hidden tab may be closed without another frame.
extern "C" EMSCRIPTEN_KEEPALIVE void frosting_page_hidden() {
  Tell(&engine::backend::BrowserLoop::hidden);
}

// The page's popstate handler: the back button, caught by a step of history of the page's own.
extern "C" EMSCRIPTEN_KEEPALIVE void frosting_page_back() {
  Tell(&engine::backend::BrowserLoop::back);
}

// The page's touch, click and key handlers, before the game's own.
extern "C" EMSCRIPTEN_KEEPALIVE void frosting_page_touched() {
  Tell(&engine::backend::BrowserLoop::touched);
}

extern "C" EMSCRIPTEN_KEEPALIVE void frosting_page_reshaped() {
  Tell(&engine::backend::BrowserLoop::reshaped);
}

extern "C" EMSCRIPTEN_KEEPALIVE void frosting_files_arrived() {
  Tell(&engine::backend::BrowserLoop::filesArrived);
}
