#include "engine/platform/start_up.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

StartUp::~StartUp() {
  if (handle_) handle_.destroy();
}

int StartUp::Finish() {
  if (handle_.done()) return handle_.promise().code.value_or(1);
  // Going on in the page's tasks: the coroutine keeps itself until the program ends.
  handle_.promise().detached = true;
  handle_ = {};
  return 0;
}

#ifdef __EMSCRIPTEN__

void StartUp::EndProgram(int code) { emscripten_force_exit(code); }

bool GiveWay::await_ready() const noexcept { return false; }

void GiveWay::await_suspend(std::coroutine_handle<> h) const {
  // A timeout of 0: the next task, after whatever the page has waiting (a paint, a touch).
  emscripten_async_call([](void* start) { std::coroutine_handle<>::from_address(start).resume(); },
                        h.address(), 0);
}

#else

void StartUp::EndProgram(int code) { std::exit(code); }

bool GiveWay::await_ready() const noexcept { return true; }

void GiveWay::await_suspend(std::coroutine_handle<>) const {}

#endif

}  // namespace engine
