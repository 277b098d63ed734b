#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/time.h"

namespace engine {
namespace {
// Float frame times summed over many frames drift a little; a wait of 1 s must end on frame 60.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  std::fprintf(stderr, "[routine] unhandled exception in a routine\n");
  std::terminate();
}

bool RoutineHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(id_); }

void RoutineHandle::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.routine = id_;
  detail::SetWait(h, w);
}

namespace detail {
void SetWait(Routine::Handle h, const RoutineWait& wait) { h.promise().slot->wait = wait; }

RoutineHandle StartChild(Routine::Handle parent, Routine child) {
  RoutineSlot* slot = parent.promise().slot;
  return slot->scheduler->Start(slot->owner, std::move(child));
}

double SceneTime(Routine::Handle h) { return h.promise().slot->scheduler->time().time; }
std::int64_t SceneFrame(Routine::Handle h) {
  return h.promise().slot->scheduler->time().frameCount;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& slot : slots_) {
    if (slot->handle) slot->handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  std::unique_ptr<RoutineSlot> slot;
  if (spare_.empty()) {
    slot = std::make_unique<RoutineSlot>();
  } else {
    slot = std::move(spare_.back());
    spare_.pop_back();
    *slot = RoutineSlot{};
  }
  slot->handle = routine.Release();
  slot->owner = owner;
  slot->scheduler = this;
  slot->id = nextId_++;
  slot->handle.promise().slot = slot.get();
  RoutineSlot& ref = *slot;
  slots_.push_back(std::move(slot));
  Step(ref);
  return {this, ref.id};
}

void RoutineScheduler::Step(RoutineSlot& slot) {
  slot.wait = {};
  slot.executing = true;
  slot.handle.resume();
  slot.executing = false;
  if (slot.handle.done() || slot.stopped) Finish(slot);
}

// A finished routine lets its awaiter go on in the same step, so chained waits lose no frame.
void RoutineScheduler::Finish(RoutineSlot& slot) {
  if (!slot.handle) return;
  slot.handle.destroy();
  slot.handle = {};
  slot.stopped = true;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    RoutineSlot& other = *slots_[i];
    if (other.handle && !other.stopped && !other.executing &&
        other.wait.kind == RoutineWait::Kind::Routine && other.wait.routine == slot.id) {
      Step(other);
    }
  }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  // Mark them all before finishing any: a finished routine resumes its awaiters, and an awaiter
  // of the same owner must end with it, not run one more step.
  for (auto& slot : slots_) {
    if (slot->owner == owner && slot->handle) slot->stopped = true;
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    RoutineSlot& slot = *slots_[i];
    if (slot.owner == owner && slot.handle && slot.stopped && !slot.executing) Finish(slot);
  }
}

void RoutineScheduler::Stop(std::uint64_t id) {
  RoutineSlot* slot = Find(id);
  if (!slot || !slot->handle) return;
  slot->stopped = true;
  if (!slot->executing) Finish(*slot);
}

bool RoutineScheduler::WaitIsOver(const RoutineSlot& slot) const {
  const RoutineWait& w = slot.wait;
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::NextFrame:
      return time_.frameCount > w.frame;
    case RoutineWait::Kind::Seconds:
      return time_.frameCount > w.frame && time_.time + kTimeEpsilon >= w.resumeAt;
    case RoutineWait::Kind::Predicate:
      return w.predicate(w.context) == w.expected;
    case RoutineWait::Kind::Routine:
      return !IsRunning(w.routine);
  }
  return false;
}

void RoutineScheduler::ResumeReady() {
  ++walking_;
  // Routines started during this step already ran their first step; they wait for the next frame.
  const std::size_t count = slots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineSlot& slot = *slots_[i];
    if (!slot.handle || slot.stopped || slot.executing) continue;
    if (WaitIsOver(slot)) Step(slot);
  }
  --walking_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (walking_ > 0) return;
  // The live slots keep their start order; the ended ones wait in spare_ for the next starts.
  std::size_t kept = 0;
  for (std::unique_ptr<RoutineSlot>& slot : slots_) {
    if (slot->handle) {
      std::swap(slots_[kept++], slot);
    } else {
      spare_.push_back(std::move(slot));
    }
  }
  slots_.resize(kept);
}

RoutineSlot* RoutineScheduler::Find(std::uint64_t id) const {
  for (const auto& slot : slots_) {
    if (slot->id == id) return slot.get();
  }
  return nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
  const RoutineSlot* slot = Find(id);
  return slot && slot->handle && !slot->stopped;
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const auto& s) { return s->handle && !s->stopped; }));
}

std::size_t RoutineScheduler::CountOwnedBy(const Behaviour* owner) const {
  return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [&](const auto& s) {
    return s->owner == owner && s->handle && !s->stopped;
  }));
}

}  // namespace engine
