// The lifecycle contract and the frame order, checked as one log of calls per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/recorder.h"

namespace engine {
namespace {

using support::AddRecorded;
using support::CallLog;
using support::Recorder;
using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  Recorder& Add(const std::string& name, GameObject* parent = nullptr) {
    return AddRecorded(scene_, log_, name, parent);
  }
  Lines Frame() {
    engine::Tick(scene_, support::kFrame);
    return log_.Take();
  }

  CallLog log_;  // before the scene: closing the scene still logs OnDestroy
  Scene scene_;
};

TEST_F(LifecycleTest, LoadAwakensInCreationOrderAndInactiveObjectsWaitForActivation) {
  Add("a");
  Recorder& b = Add("b");
  b.gameObject().SetActive(false);
  Add("b1", &b.gameObject());  // active itself, inactive through its parent
  Add("c");
  EXPECT_EQ(log_.Take(), Lines{}) << "assembly runs no hooks";

  scene_.Load();
  // Inactive b and b1 still get Awake, but no OnEnable. For an active object the two hooks come as
  // a pair before the next object's Awake.
  EXPECT_EQ(log_.Take(),
            (Lines{"a.Awake", "a.OnEnable", "b.Awake", "b1.Awake", "c.Awake", "c.OnEnable"}));

  EXPECT_EQ(Frame(), (Lines{"a.Start", "c.Start", "a.Update", "c.Update"}));

  b.gameObject().SetActive(true);
  EXPECT_EQ(log_.Take(), (Lines{"b.OnEnable", "b1.OnEnable"})) << "activation acts at once";
  // Due Starts all run before the first Update of the frame, and the Updates follow creation
  // order, so b comes ahead of c although it woke later.
  EXPECT_EQ(Frame(),
            (Lines{"b.Start", "b1.Start", "a.Update", "b.Update", "b1.Update", "c.Update"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
  Add("a");
  Add("b");
  scene_.Load();
  log_.Take();

  EXPECT_EQ(Frame(), (Lines{"a.Start", "b.Start", "a.Update", "b.Update"}));
  EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update"}));

  // Off and on again is not a new start.
  scene_.objects().front()->SetActive(false);
  // The front object is a, which has already started, so re-enabling it must not queue another
  // Start.
  scene_.objects().front()->SetActive(true);
  log_.Take();
  EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update"}));
}

// One frame that touches every step: updates, then routines, then contacts, then destruction.
TEST_F(LifecycleTest, FrameRunsUpdatesThenRoutinesThenContactsThenDestruction) {
  Recorder& a = Add("a");
  Recorder& b = Add("b");
  a.gameObject().AddComponent<BoxCollider2D>();
  a.gameObject().AddComponent<Rigidbody2D>();
  b.gameObject().AddComponent<BoxCollider2D>();
  // A routine runs up to its first wait inside StartRoutine, which puts "a.routine 1" between a's
  // Awake and OnEnable.
  a.onAwake = [](Recorder& self) { self.StartRoutine(self.LogSteps(2)); };
  // Taken while b exists, because the check after the frame can no longer ask b itself.
  const std::uint64_t bId = b.gameObject().id();
  a.onUpdate = [&](Recorder&) {
    // Limits the destruction to the first frame; a's Update in the second frame comes after b is
    // gone.
    if (scene_.time().frameCount != 1) return;
    scene_.Destroy(b.gameObject());
    EXPECT_TRUE(scene_.IsAlive(bId)) << "destruction waits for the end of the frame";
  };
  scene_.Load();
  EXPECT_EQ(log_.Take(), (Lines{"a.Awake", "a.routine 1", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  // b is marked for destruction during a.Update, yet it still gets its own Update and its contact
  // before OnDisable and OnDestroy. Neither object is moved, so their boxes overlap.
  EXPECT_EQ(Frame(),
            (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "a.routine 2",
                   "a.OnTriggerEnter2D b", "b.OnTriggerEnter2D a", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(scene_.IsAlive(bId));
  EXPECT_EQ(Frame(), (Lines{"a.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesTheChildrenAndSkipsOnDisableForInactiveOnes) {
  Recorder& p = Add("p");
  Recorder& q = Add("q", &p.gameObject());
  Add("r", &p.gameObject()).gameObject().SetActive(false);
  scene_.Load();
  Frame();

  // Outside a frame Destroy only marks: no hook runs, but destroyed() is true at once, for the
  // child q as well.
  scene_.Destroy(p.gameObject());
  EXPECT_EQ(log_.Take(), Lines{});
  EXPECT_TRUE(q.gameObject().destroyed());
  // The marked objects get one last Update, then go parent first. r was inactive, so it has no
  // OnDisable to balance and logs OnDestroy alone.
  EXPECT_EQ(Frame(), (Lines{"p.Update", "q.Update", "p.OnDisable", "p.OnDestroy", "q.OnDisable",
                            "q.OnDestroy", "r.OnDestroy"}));
  EXPECT_TRUE(scene_.objects().empty());
}

TEST_F(LifecycleTest, InstantiateAfterLoadAwakensAtOnceAndStartsNextFrame) {
  Recorder& a = Add("a");
  Add("b");
  auto prefab = [&](Scene& scene, GameObject* parent) -> GameObject& {
    GameObject& root = AddRecorded(scene, log_, "n", parent).gameObject();
    AddRecorded(scene, log_, "n1", &root);
    return root;
  };
  a.onUpdate = [&](Recorder&) {
    // Without the frame check a would create another pair in the second frame and spoil its log.
    if (scene_.time().frameCount == 1) scene_.Instantiate(prefab);
  };
  scene_.Load();
  log_.Take();

  // The new objects awaken in the middle of a.Update, before b's turn. They log no Update in this
  // frame because their Start is only due in the next one.
  EXPECT_EQ(Frame(), (Lines{"a.Start", "b.Start", "a.Update", "n.Awake", "n.OnEnable", "n1.Awake",
                            "n1.OnEnable", "b.Update"}));
  EXPECT_EQ(Frame(),
            (Lines{"n.Start", "n1.Start", "a.Update", "b.Update", "n.Update", "n1.Update"}));
}

TEST_F(LifecycleTest, DeactivationDuringUpdateSkipsLaterUpdatesThatFrame) {
  Recorder& a = Add("a");
  Add("b");
  Recorder& c = Add("c");
  Add("c1", &c.gameObject());
  a.onUpdate = [&](Recorder&) {
    // The setup frame is number 1, so the change falls in the frame whose log is checked.
    if (scene_.time().frameCount == 2) c.gameObject().SetActive(false);
  };
  scene_.Load();
  Frame();
  log_.Take();

  // c and c1 come after a in the walk, so both are already disabled when their turn arrives; b is
  // not affected.
  EXPECT_EQ(Frame(), (Lines{"a.Update", "c.OnDisable", "c1.OnDisable", "b.Update"}));
  EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ActivationDuringUpdateStartsBeforeTheFirstUpdate) {
  Recorder& a = Add("a");
  Recorder& b = Add("b");
  b.gameObject().SetActive(false);
  a.onUpdate = [&](Recorder&) {
    if (scene_.time().frameCount == 2) b.gameObject().SetActive(true);
  };
  scene_.Load();
  Frame();
  log_.Take();

  // b comes later in the walk that woke it, but its Start is not due until the next frame.
  EXPECT_EQ(Frame(), (Lines{"a.Update", "b.OnEnable"}));
  EXPECT_EQ(Frame(), (Lines{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ObjectsActivatedLaterStartInAwakeningOrderBeforeTheirFirstUpdate) {
  Add("a");
  Recorder& b = Add("b");
  Recorder& c = Add("c");
  b.gameObject().SetActive(false);
  c.gameObject().SetActive(false);
  scene_.Load();
  Frame();
  Frame();
  log_.Take();

  // Activated in the reverse of creation order, to tell the two possible Start orders apart: the
  // expected b.Start, c.Start follows awakening, not activation.
  c.gameObject().SetActive(true);
  b.gameObject().SetActive(true);
  log_.Take();
  EXPECT_EQ(Frame(), (Lines{"b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(LifecycleTest, OffAndOnBeforeTheFirstStartStartsOnce) {
  Add("a");
  Recorder& b = Add("b");
  scene_.Load();
  // b is still waiting for its Start here; switching it off must hold that Start back, not lose
  // it.
  b.gameObject().SetActive(false);
  log_.Take();
  EXPECT_EQ(Frame(), (Lines{"a.Start", "a.Update"}));

  // Two activations before one frame must still give a single Start, and the frame after that
  // shows no late second one.
  b.gameObject().SetActive(true);
  b.gameObject().SetActive(false);
  b.gameObject().SetActive(true);
  log_.Take();
  EXPECT_EQ(Frame(), (Lines{"b.Start", "a.Update", "b.Update"}));
  EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ABehaviourAddedToAnInactiveAwakeObjectStartsWhenItIsActivated) {
  Add("a");
  GameObject& p = scene_.CreateObject("p");
  p.SetActive(false);
  scene_.Load();
  Frame();
  log_.Take();

  // The scene is loaded, so the component awakens as it is added, even on an inactive object.
  // OnEnable and Start wait for the activation.
  p.AddComponent<Recorder>(log_);
  EXPECT_EQ(log_.Take(), Lines{"p.Awake"});
  EXPECT_EQ(Frame(), Lines{"a.Update"});
  p.SetActive(true);
  EXPECT_EQ(log_.Take(), Lines{"p.OnEnable"});
  EXPECT_EQ(Frame(), (Lines{"p.Start", "a.Update", "p.Update"}));
}

// A behaviour made before the objects that are handed it runs where it is added, not where it
// was made: the assembly makes one early without moving it in the frame's order.
TEST_F(LifecycleTest, ABehaviourMadeBeforehandTakesItsPlaceWhereItIsAdded) {
  auto made = std::make_unique<Recorder>(log_);
  Add("a");
  GameObject& late = scene_.CreateObject("late");
  Recorder& added = late.AddComponent(std::move(made));
  EXPECT_EQ(&added.gameObject(), &late);
  EXPECT_EQ(late.GetComponent<Recorder>(), &added);
  scene_.Load();
  EXPECT_EQ(log_.Take(), (Lines{"a.Awake", "a.OnEnable", "late.Awake", "late.OnEnable"}));
  EXPECT_EQ(Frame(), (Lines{"a.Start", "late.Start", "a.Update", "late.Update"}));
#if GTEST_HAS_DEATH_TEST  // the browser build's test runner has none
  EXPECT_DEATH(late.AddComponent(std::move(made)), "added once");  // `made` is spent
#endif
}

// A Start that activates objects: one awakened after it starts in the same step, one awakened
// before it (already passed by the step) starts next frame; both before their first Update.
TEST_F(LifecycleTest, ActivationDuringThePendingStartsFollowsTheAwakeningOrder) {
  Recorder& early = Add("early");
  Recorder& a = Add("a");
  Recorder& late = Add("late");
  early.gameObject().SetActive(false);
  late.gameObject().SetActive(false);
  a.onStart = [&](Recorder&) {
    early.gameObject().SetActive(true);
    late.gameObject().SetActive(true);
  };
  scene_.Load();
  log_.Take();

  EXPECT_EQ(Frame(), (Lines{"a.Start", "early.OnEnable", "late.OnEnable", "late.Start", "a.Update",
                            "late.Update"}));
  EXPECT_EQ(Frame(), (Lines{"early.Start", "early.Update", "a.Update", "late.Update"}));
}

#ifndef NDEBUG
TEST_F(LifecycleTest, AFrameRunFromInsideAnUpdateStopsTheProgram) {
  Recorder& a = Add("a");
  a.onUpdate = [&](Recorder&) { engine::Tick(scene_, support::kFrame); };
  scene_.Load();
  EXPECT_DEATH(Frame(), "Tick the scene from the backend's loop only");
}
#endif

}  // namespace
}  // namespace engine
