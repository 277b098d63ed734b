#include "engine/core/check.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void CheckFailed(std::string_view condition, std::string_view rule, const char* file, int line) {
  // Straight to stderr: a test's log sink must not swallow the reason for the stop.
  std::fprintf(stderr, "%s:%d: engine check '%.*s' failed: %.*s\n", file, line,
               static_cast<int>(condition.size()), condition.data(), static_cast<int>(rule.size()),
               rule.data());
  std::abort();
}

}  // namespace engine
