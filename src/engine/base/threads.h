// Whether this build can start threads of its own: the browser build without its pthreads option
// cannot, so the parts that work on a thread do their work at once there instead.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace engine
