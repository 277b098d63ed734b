// Routines: when each kind of wait resumes, who owns a routine, and what ends it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "support/recorder.h"

namespace engine {
namespace {

using support::kFrame;
using support::Recorder;
using Frames = std::vector<std::int64_t>;

// The frames in which a routine passed its marks.
struct Marks {
  // Held by reference, so Mark records the frame current at the moment of the call.
  const Scene& scene;
  Frames frames;
  void Mark() { frames.push_back(scene.time().frameCount); }
};

// A loaded scene with behaviours to own routines, past its first frame.
struct Rig {
  Rig() : host(Add("host")), other(Add("other")) {
    scene.Load();
    engine::Tick(scene, kFrame);
    log.Take();
  }
  Recorder& Add(const std::string& name) { return support::AddRecorded(scene, log, name); }
  std::int64_t frame() const { return scene.time().frameCount; }
  // Ticks until `done` or a limit far beyond any wait here.
  template <class Done>
  void TickUntil(Done done) {
    for (int i = 0; i < 1000 && !done(); ++i) engine::Tick(scene, kFrame);
  }

  support::CallLog log;  // before the scene: closing the scene still logs OnDestroy
  Scene scene;
  Recorder& host;
  Recorder& other;
  Marks marks{scene, {}};
};

Routine WaitSeconds(float seconds, Marks& m) {
  // This first mark is made inside StartRoutine, the second in the frame where the wait ends.
  m.Mark();
  co_await Seconds(seconds);
  m.Mark();
}

Routine LoopNextFrame(int times, Marks& m) {
  m.Mark();
  for (int i = 0; i < times; ++i) {
    co_await NextFrame();
    m.Mark();
  }
}

Routine WaitUntil(const bool& flag, Marks& m) {
  m.Mark();
  // The flag is captured by reference, so the predicate sees the test's later change; the test's
  // variable must outlive the wait.
  co_await Until([&flag] { return flag; });
  m.Mark();
}

Routine WaitWhile(const bool& flag, Marks& m) {
  m.Mark();
  co_await While([&flag] { return flag; });
  m.Mark();
}

// Marks once, at its end.
Routine Child(int frames, Marks& m) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  m.Mark();
}

Routine Parent(int childFrames, Marks& m) {
  m.Mark();
  co_await Child(childFrames, m);
  m.Mark();
}

Routine AwaitHandle(RoutineHandle handle, Marks& m) {
  co_await handle;
  m.Mark();
}

TEST(RoutineWaits, SecondsResumeOnTheFrameTheTimeIsUp) {
  struct Case {
    std::int64_t startFrame;
    float seconds;
    float dt;
    std::int64_t framesLater;
  };
  const Case cases[] = {
      {2, 1.0f, 1 / 60.0f, 60},   {3600, 1.0f, 1 / 60.0f, 60}, {2, 0.5f, 1 / 60.0f, 30},
      {10, 2.5f, 1 / 60.0f, 150}, {2, 0.0f, 1 / 60.0f, 1},     {2, 1.0f, 1 / 30.0f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "start " << c.startFrame << ", " << c.seconds << " s at dt " << c.dt);
    Rig rig;
    rig.host.onUpdate = [&](Recorder& self) {
      if (rig.frame() == c.startFrame) self.StartRoutine(WaitSeconds(c.seconds, rig.marks));
    };
    for (int i = 0; i < 10000 && rig.marks.frames.size() < 2; ++i) engine::Tick(rig.scene, c.dt);
    EXPECT_EQ(rig.marks.frames, (Frames{c.startFrame, c.startFrame + c.framesLater}));
  }
}

TEST(RoutineWaits, NextFrameResumesOncePerFrame) {
  Rig rig;
  const std::int64_t start = rig.frame();
  rig.host.StartRoutine(LoopNextFrame(3, rig.marks));
  // Five ticks for three waits: the two extra ones show that the ended routine marks nothing more.
  support::TickFrames(rig.scene, 5);
  EXPECT_EQ(rig.marks.frames, (Frames{start, start + 1, start + 2, start + 3}));
}

// The flag flips in an Update; routines run after the Updates, so the routine sees it that frame.
TEST(RoutineWaits, UntilAndWhileGoOnInTheFrameThePredicateTurns) {
  struct Case {
    const char* name;
    Routine (*wait)(const bool&, Marks&);
    bool initial;
    bool suspends;
  };
  const Case cases[] = {
      {"Until, not yet true", WaitUntil, false, true},
      {"Until, already true", WaitUntil, true, false},
      {"While, still true", WaitWhile, true, true},
      {"While, already false", WaitWhile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    bool flag = c.initial;
    const std::int64_t start = rig.frame();
    const std::int64_t flipAt = start + 4;
    rig.other.onUpdate = [&](Recorder&) {
      // Flips on one frame only, and from another behaviour than the routine's owner.
      if (rig.frame() == flipAt) flag = !flag;
    };
    RoutineHandle handle = rig.host.StartRoutine(c.wait(flag, rig.marks));
    if (!c.suspends) {
      // Both marks were made inside StartRoutine, without a tick, so the routine has ended before
      // its handle is looked at.
      EXPECT_EQ(rig.marks.frames, (Frames{start, start})) << "a wait that holds does not suspend";
      EXPECT_FALSE(handle.IsRunning());
      continue;
    }
    rig.TickUntil([&] { return rig.marks.frames.size() == 2; });
    EXPECT_EQ(rig.marks.frames, (Frames{start, flipAt}));
  }
}

TEST(RoutineWaits, AwaitingAChildResumesInTheFrameTheChildEnds) {
  struct Case {
    int childFrames;
    Frames expectedOffsets;  // parent start, child end, parent after the child
  };
  // A child of zero frames ends during the parent's first stretch, so all three marks fall in the
  // starting frame.
  const Case cases[] = {{3, {0, 3, 3}}, {1, {0, 1, 1}}, {0, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "child waits " << c.childFrames << " frames");
    Rig rig;
    const std::int64_t start = rig.frame();
    rig.host.StartRoutine(Parent(c.childFrames, rig.marks));
    rig.TickUntil([&] { return rig.marks.frames.size() == 3; });
    Frames expected;
    for (std::int64_t offset : c.expectedOffsets) expected.push_back(start + offset);
    EXPECT_EQ(rig.marks.frames, expected);
    // Awaiting a child adds a second routine to the count; both must be gone once the parent ends.
    EXPECT_EQ(rig.scene.routines().Count(), 0u);
  }
}

TEST(RoutineWaits, AwaitingAHandleResumesInTheFrameItsRoutineEnds) {
  Rig rig;
  Marks awaited{rig.scene, {}};
  const std::int64_t start = rig.frame();
  RoutineHandle handle = rig.host.StartRoutine(Child(3, awaited));
  // A separate owner, so the wait here rests on the handle alone and not on a parent and child
  // bond.
  rig.other.StartRoutine(AwaitHandle(handle, rig.marks));
  rig.TickUntil([&] { return !rig.marks.frames.empty(); });
  EXPECT_EQ(awaited.frames, Frames{start + 3});
  EXPECT_EQ(rig.marks.frames, Frames{start + 3});

  // A handle whose routine has ended lets the awaiter straight through.
  rig.marks.frames.clear();
  rig.other.StartRoutine(AwaitHandle(handle, rig.marks));
  // The mark is there without a tick, so awaiting an ended routine does not suspend.
  EXPECT_EQ(rig.marks.frames, Frames{rig.frame()});
}

// Logs its name in each frame it runs in, `frames` frames long.
Routine Named(const char* name, int frames, std::vector<std::string>& log) {
  for (int i = 0; i < frames; ++i) {
    log.push_back(name);
    co_await NextFrame();
  }
}

TEST(RoutineSlots, EndedRoutinesLeaveTheOthersInStartOrder) {
  Rig rig;
  std::vector<std::string> log;
  RoutineHandle a = rig.host.StartRoutine(Named("a", 1, log));
  rig.host.StartRoutine(Named("b", 3, log));
  rig.host.StartRoutine(Named("c", 1, log));
  rig.host.StartRoutine(Named("d", 3, log));
  engine::Tick(rig.scene, kFrame);  // a and c end; their slots wait for new routines
  rig.host.StartRoutine(Named("e", 2, log));
  RoutineHandle f = rig.host.StartRoutine(Named("f", 2, log));
  log.clear();
  engine::Tick(rig.scene, kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "e", "f"}));
  EXPECT_FALSE(a.IsRunning()) << "an ended routine's handle, its slot now another's";
  EXPECT_TRUE(f.IsRunning());
}

TEST(RoutineOwnership, StopAllRoutinesEndsOnlyTheCallersRoutines) {
  Rig rig;
  Marks others{rig.scene, {}};
  rig.host.StartRoutine(LoopNextFrame(100, rig.marks));
  rig.host.StartRoutine(Parent(100, rig.marks));  // the child is the host's too
  rig.other.StartRoutine(LoopNextFrame(100, others));
  // The loop, the parent and the child it awaits make three, so a child counts for its parent's
  // owner.
  ASSERT_EQ(rig.scene.routines().CountOwnedBy(&rig.host), 3u);

  rig.host.StopAllRoutines();
  const std::size_t marked = rig.marks.frames.size();
  support::TickFrames(rig.scene, 3);
  EXPECT_EQ(rig.marks.frames.size(), marked);
  EXPECT_EQ(rig.scene.routines().CountOwnedBy(&rig.host), 0u);
  // One mark at the start and one in each of the three ticks.
  EXPECT_EQ(others.frames.size(), 4u) << "another behaviour's routine goes on";
}

TEST(RoutineOwnership, DeactivationEndsRoutinesForGood) {
  Rig rig;
  rig.host.StartRoutine(LoopNextFrame(100, rig.marks));
  engine::Tick(rig.scene, kFrame);
  ASSERT_EQ(rig.marks.frames.size(), 2u);

  rig.host.gameObject().SetActive(false);
  engine::Tick(rig.scene, kFrame);
  rig.host.gameObject().SetActive(true);
  support::TickFrames(rig.scene, 3);
  EXPECT_EQ(rig.marks.frames.size(), 2u);
  EXPECT_EQ(rig.scene.routines().Count(), 0u);
}

// Stopping the owner while awaiting another of its routines must not let the awaiter run on
// when that other routine is ended by the same stop.
TEST(RoutineOwnership, StoppingTheOwnerReleasesNoAwaiterOfTheSameOwner) {
  struct Case {
    const char* name;
    bool awaitedBelongsToOther;
    Frames expected;
  };
  // The rig has run one frame, so an awaiter that is released marks frame 1.
  for (const Case& c : {Case{"same owner", false, {}}, Case{"another owner", true, {1}}}) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Marks awaited{rig.scene, {}};
    Recorder& awaitedOwner = c.awaitedBelongsToOther ? rig.other : rig.host;
    RoutineHandle handle = awaitedOwner.StartRoutine(Child(100, awaited));
    rig.host.StartRoutine(AwaitHandle(handle, rig.marks));

    // Ends the awaited routine. With the same owner the awaiter is ended by this call too and must
    // not mark. With another owner it is released at once, which is why the check needs no tick.
    awaitedOwner.gameObject().SetActive(false);
    EXPECT_EQ(rig.marks.frames, c.expected);
  }
}

Routine StopsItsOwner(Recorder& owner, bool deactivate, Marks& m) {
  co_await NextFrame();
  m.Mark();
  if (deactivate) {
    owner.gameObject().SetActive(false);
  } else {
    owner.StopAllRoutines();
  }
  m.Mark();  // still runs: an executing routine ends at its next suspension
  co_await NextFrame();
  // Reaching this would add a third mark, showing that the routine outlived its stop.
  m.Mark();
}

TEST(RoutineOwnership, ARoutineMayStopItsOwnOwner) {
  for (bool deactivate : {true, false}) {
    SCOPED_TRACE(deactivate ? "deactivates the owner's object" : "stops the owner's routines");
    Rig rig;
    const std::int64_t start = rig.frame();
    rig.host.StartRoutine(StopsItsOwner(rig.host, deactivate, rig.marks));
    support::TickFrames(rig.scene, 4);
    // Both marks fall in one frame: the stop neither cuts the running stretch short nor lets it go
    // on after the next wait.
    EXPECT_EQ(rig.marks.frames, (Frames{start + 1, start + 1}));
    EXPECT_EQ(rig.scene.routines().Count(), 0u);
  }
}

TEST(RoutineOwnership, TheStarterOwnsTheRoutineNotTheBuilder) {
  Rig rig;
  rig.other.StartRoutine(rig.host.LogSteps(100));  // built by host, started by other
  rig.log.Take();

  rig.host.gameObject().SetActive(false);
  engine::Tick(rig.scene, kFrame);
  EXPECT_EQ(rig.log.Take(),
            (std::vector<std::string>{"host.OnDisable", "other.Update", "host.routine 2"}));

  rig.other.gameObject().SetActive(false);
  rig.log.Take();
  engine::Tick(rig.scene, kFrame);
  EXPECT_EQ(rig.log.Take(), std::vector<std::string>{});
}

// Parameters live in the coroutine frame from the call on, so their lifetime shows the frame's.
Routine Holding(std::shared_ptr<int> token) {
  co_await NextFrame();
  // Runs only if the routine is resumed, so the final zero proves that none of them was.
  ++*token;
}

TEST(RoutineFrames, EveryFrameIsFreedWhetherStartedOrNot) {
  auto token = std::make_shared<int>(0);
  {
    Routine never = Holding(token);
    // The test's own pointer and the copy in the unstarted routine's frame.
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1) << "a routine never started";

  Routine replaced = Holding(token);
  // Assigning over a routine must free the old frame with its copy; a leak would leave the count
  // at 3.
  replaced = Holding(token);
  EXPECT_EQ(token.use_count(), 2) << "a routine moved over";

  {
    Rig rig;
    rig.host.StartRoutine(Holding(token));
    rig.other.StartRoutine(Holding(token));
    rig.other.StopAllRoutines();
    // The three are the test's pointer, `replaced` and host's waiting routine. The stop has
    // already freed the frame that other started, without waiting for a tick.
    EXPECT_EQ(token.use_count(), 3) << "a stopped routine";
  }
  // Destroying the scene frees host's suspended frame, leaving the test's pointer and `replaced`.
  EXPECT_EQ(token.use_count(), 2) << "a routine still waiting when the scene goes";
  EXPECT_EQ(*token, 0);
}

}  // namespace
}  // namespace engine
