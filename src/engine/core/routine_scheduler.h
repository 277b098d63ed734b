// Owns every started routine and resumes those whose wait is over, once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;
struct Time;

struct RoutineSlot {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  std::uint64_t id = 0;
  RoutineWait wait;
  bool executing = false;
  bool stopped = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine's first step at once; it belongs to `owner` from then on.
  RoutineHandle Start(Behaviour* owner, Routine routine);

  // Ends every routine of `owner`; a routine that is executing ends at its next suspension.
  void StopAll(const Behaviour* owner);
  void Stop(std::uint64_t id);

  // The frame's routine step: resumes, in start order, each routine whose wait is over.
  void ResumeReady();

  bool IsRunning(std::uint64_t id) const;
  std::size_t Count() const;
  std::size_t CountOwnedBy(const Behaviour* owner) const;
  const Time& time() const { return time_; }

 private:
  RoutineSlot* Find(std::uint64_t id) const;
  bool WaitIsOver(const RoutineSlot& slot) const;
  void Step(RoutineSlot& slot);
  void Finish(RoutineSlot& slot);
  void Sweep();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineSlot>> slots_;
  std::vector<std::unique_ptr<RoutineSlot>> spare_;  // slots of ended routines, for the next ones
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace engine
