/*
 * Recycles coroutine frames through one free list per size class, linked through the freed memory
 * itself; the mutex guards the lists, not the heap calls.
 */
#include "engine/core/routine_frame_pool.h"

#include <new>
#include <utility>

namespace engine {

RoutineFramePool::~RoutineFramePool() {
  // The next link is read before its frame is deleted.
  for (FreeFrame* head : free_) {
    while (head) ::operator delete(std::exchange(head, head->next));
  }
}

void* RoutineFramePool::Allocate(std::size_t size) {
  // Sizes 65 to 128 share class 1 and get 128 bytes; above 2048 the heap serves directly.
  const std::size_t sizeClass = ClassOf(size);
  if (sizeClass >= kClasses) return ::operator new(size);
  {
    std::lock_guard lock(mutex_);
    if (FreeFrame* frame = free_[sizeClass]) {
      free_[sizeClass] = frame->next;
      return frame;
    }
  }
  // The whole class, so the frame can serve any later size of that class.
  return ::operator new((sizeClass + 1) * kGranule);
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  const std::size_t sizeClass = ClassOf(size);
  if (sizeClass >= kClasses) return ::operator delete(frame);
  std::lock_guard lock(mutex_);
  free_[sizeClass] = new (frame) FreeFrame{free_[sizeClass]};
}

RoutineFramePool& RoutineFramePool::Shared() {
  static RoutineFramePool* const pool = new RoutineFramePool;
  return *pool;
}

}  // namespace engine
