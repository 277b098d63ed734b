// A programming mistake in the use of the engine stops a debug or sanitizer build at once, with
// the rule that was broken and what to do instead; release builds (NDEBUG) compile the checks
// out.
#pragma once

#include <string_view>

namespace engine {

[[noreturn]] void CheckFailed(std::string_view condition, std::string_view rule, const char* file,
                              int line);

}  // namespace engine

#ifdef NDEBUG
#define ENGINE_CHECK(condition, rule) static_cast<void>(0)
#else
#define ENGINE_CHECK(condition, rule) \
  ((condition) ? static_cast<void>(0) : ::engine::CheckFailed(#condition, rule, __FILE__, __LINE__))
#endif
