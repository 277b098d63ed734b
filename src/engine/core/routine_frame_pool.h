// The memory of routine coroutine frames. A scene starts the same few routines again and again
// (every count-down, every run), so an ended routine's frame is kept for the next one of its
// size class and, once each kind has run, starting a routine takes nothing from the heap.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace engine {

class RoutineFramePool {
 public:
  RoutineFramePool() = default;
  ~RoutineFramePool();  // gives the kept frames back to the heap
  RoutineFramePool(const RoutineFramePool&) = delete;
  RoutineFramePool& operator=(const RoutineFramePool&) = delete;

  // A frame of at least `size` bytes; Free must be told the same size.
  void* Allocate(std::size_t size);
  void Free(void* frame, std::size_t size) noexcept;

  // The pool every Routine's frame comes from. It is never destroyed, so a routine still held
  // by a static scene can end after the program's other statics are gone.
  static RoutineFramePool& Shared();

 private:
  static constexpr std::size_t kGranule = 64;  // frames are kept in classes of this many bytes
  static constexpr std::size_t kClasses = 32;  // larger frames go straight to the heap

  struct FreeFrame {
    FreeFrame* next;
  };

  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

  std::array<FreeFrame*, kClasses> free_{};
  std::mutex mutex_;
};

}  // namespace engine
