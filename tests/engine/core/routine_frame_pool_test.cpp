// The pool of routine frames: a kept frame serves only frames it can hold, and never two at once.
#include "engine/core/routine_frame_pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

namespace engine {
namespace {

// Fills the whole frame, so the address sanitizer catches a frame smaller than asked.
void* Use(RoutineFramePool& pool, std::size_t size) {
  void* frame = pool.Allocate(size);
  std::memset(frame, 0x5a, size);
  return frame;
}

TEST(RoutineFramePool, AKeptFrameServesOnlyFramesItCanHold) {
  struct Case {
    const char* name;
    std::size_t freed;
    std::size_t asked;
    bool reused;
  };
  const Case cases[] = {
      {"the same size", 100, 100, true},
      {"smaller, in the same class", 100, 65, true},
      {"larger, in the same class", 65, 128, true},
      {"one byte past the class", 128, 129, false},
      {"smaller, in a smaller class", 200, 100, false},
      {"an empty frame after a one-byte one", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutineFramePool pool;
    void* freed = Use(pool, c.freed);
    pool.Free(freed, c.freed);
    void* next = Use(pool, c.asked);
    EXPECT_EQ(next == freed, c.reused);
    pool.Free(next, c.asked);
  }
}

TEST(RoutineFramePool, FramesHeldAtOnceAreNeverHandedOutTwice) {
  for (std::size_t size : {std::size_t{40}, std::size_t{300}, std::size_t{8000}}) {
    SCOPED_TRACE(size);
    RoutineFramePool pool;
    std::vector<void*> first;
    for (int i = 0; i < 4; ++i) first.push_back(Use(pool, size));
    for (void* frame : first) pool.Free(frame, size);
    std::set<void*> second;
    for (int i = 0; i < 4; ++i) second.insert(Use(pool, size));
    EXPECT_EQ(second.size(), 4u);
    for (void* frame : second) pool.Free(frame, size);
  }
}

}  // namespace
}  // namespace engine
