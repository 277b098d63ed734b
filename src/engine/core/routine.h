// Timed routines as C++20 coroutines.
//
//   Routine Blink() { while (on) { Show(); co_await Seconds(0.25f); Hide(); co_await NextFrame(); }
//   } owner.StartRoutine(Blink());
//
// A Routine value is a not-yet-started coroutine; StartRoutine hands it to the scene, runs its
// first step at once and makes the starting behaviour its owner. It then resumes in the routine
// step of the frame in which its wait is over. StopAllRoutines or deactivating the owner's object
// ends it.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/routine_frame_pool.h"

namespace engine {

class RoutineScheduler;
struct RoutineSlot;

// What a suspended routine waits for; the scheduler checks it once per frame.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Predicate, Routine };
  Kind kind = Kind::None;
  std::int64_t frame = 0;              // NextFrame: the frame in which it suspended
  double resumeAt = 0;                 // Seconds: scene time at which it resumes
  bool (*predicate)(void*) = nullptr;  // Predicate: resumes when predicate(context) == expected
  void* context = nullptr;
  bool expected = true;
  std::uint64_t routine = 0;  // Routine: the id of the awaited routine
};

class Routine {
 public:
  struct promise_type {
    RoutineSlot* slot = nullptr;  // set when started

    static void* operator new(std::size_t size) {
      return RoutineFramePool::Shared().Allocate(size);
    }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFramePool::Shared().Free(frame, size);
    }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // The scheduler takes the coroutine over when it starts it.
  Handle Release() { return std::exchange(handle_, {}); }

  // `co_await Child()` inside a routine: starts the child with the same owner, waits for its end.
  auto operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names a started routine. Awaiting it waits until it has ended (at once if it already has).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}

  bool IsRunning() const;
  std::uint64_t Id() const { return id_; }

  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}

 private:
  RoutineScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

namespace detail {
void SetWait(Routine::Handle h, const RoutineWait& wait);
RoutineHandle StartChild(Routine::Handle parent, Routine child);
double SceneTime(Routine::Handle h);
std::int64_t SceneFrame(Routine::Handle h);
}  // namespace detail

// Waits at least until the routine step of the next frame, and until `seconds` of scene time
// passed.
struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;

  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.resumeAt = detail::SceneTime(h) + seconds;
    w.frame = detail::SceneFrame(h);
    detail::SetWait(h, w);
  }
  void await_resume() const {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = detail::SceneFrame(h);
    detail::SetWait(h, w);
  }
  void await_resume() const {}
};

// Until(pred) goes on as soon as pred() is true; While(pred) while it stays true. The predicate is
// checked at the await (no suspension if it already holds) and then once per frame.
template <class Pred>
struct PredicateWait {
  Pred pred;
  bool expected;

  bool await_ready() { return static_cast<bool>(pred()) == expected; }
  void await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    w.predicate = [](void* p) { return static_cast<bool>((*static_cast<Pred*>(p))()); };
    w.context = &pred;
    w.expected = expected;
    detail::SetWait(h, w);
  }
  void await_resume() const {}
};

template <class Pred>
PredicateWait<Pred> Until(Pred pred) {
  return {std::move(pred), true};
}
template <class Pred>
PredicateWait<Pred> While(Pred pred) {
  return {std::move(pred), false};
}

struct ChildRoutineAwaiter {
  Routine child;
  RoutineHandle started;

  bool await_ready() const { return false; }
  bool await_suspend(Routine::Handle h) {
    started = detail::StartChild(h, std::move(child));
    if (!started.IsRunning()) return false;  // it ended in its first step: go straight on
    started.await_suspend(h);
    return true;
  }
  void await_resume() const {}
};

inline auto Routine::operator co_await() && { return ChildRoutineAwaiter{std::move(*this), {}}; }

}  // namespace engine
