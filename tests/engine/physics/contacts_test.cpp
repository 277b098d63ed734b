// Trigger contacts: begin once per touch, swept so that a fast drop cannot tunnel through a thin
// cake, and nothing reported for an object a callback has deactivated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/recorder.h"

namespace engine {
namespace {

using support::Recorder;
using Lines = std::vector<std::string>;

// A scene of recorded boxes; reports only the contact lines of each frame.
struct World {
  Recorder& Box(const std::string& name, Vec2 position, Vec2 size, bool body) {
    Recorder& r = support::AddRecorded(scene, log, name);
    r.transform().localPosition = position;
    r.gameObject().AddComponent<BoxCollider2D>().size = size;
    if (body) r.gameObject().AddComponent<Rigidbody2D>();
    return r;
  }
  void Load() {
    scene.Load();
    log.Take();
  }
  Lines Frame(float dt = support::kFrame) {
    engine::Tick(scene, dt);
    Lines contacts;
    for (std::string& line : log.Take()) {
      if (line.find("OnTrigger") != std::string::npos) contacts.push_back(std::move(line));
    }
    return contacts;
  }

  // Declared before the scene so that it is destroyed after it: the recorders in the scene are
  // given this log.
  support::CallLog log;
  Scene scene;
};

TEST(Contacts, BeginOnceWhileTouchingAndAgainAfterSeparating) {
  World world;
  Recorder& drop = world.Box("drop", {0, 0}, {1, 1}, true);
  world.Box("cake", {0.5f, 0}, {1, 1}, false);
  world.Box("plate", {0.5f, 0}, {1, 1}, false);  // two boxes without a body never touch
  world.Load();

  // Pairs come in creation order, and within a pair the drop hears first. The cake and the plate
  // lie on the same spot, yet no line links them.
  const Lines begin{"drop.OnTriggerEnter2D cake", "cake.OnTriggerEnter2D drop",
                    "drop.OnTriggerEnter2D plate", "plate.OnTriggerEnter2D drop"};
  EXPECT_EQ(world.Frame(), begin);
  EXPECT_EQ(world.Frame(), Lines{});
  EXPECT_EQ(world.Frame(), Lines{});

  drop.transform().localPosition = {5, 0};
  EXPECT_EQ(world.Frame(), Lines{});
  // The drop now spans 1 to 2 in x and the other two span 0 to 1, so they share only the edge at
  // 1.
  drop.transform().localPosition = {1.5f, 0};  // edges meeting count as touching
  EXPECT_EQ(world.Frame(), begin);
}

TEST(Contacts, BoxIsSizeTimesScaleAboutTheScaledOffset) {
  // The scene is neither loaded nor ticked, so the box has to follow from the transforms as they
  // stand.
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  parent.transform().localScale = {2, 2};
  GameObject& child = scene.CreateObject("child", &parent);
  child.transform().localPosition = {1, 0};
  child.transform().localScale = {1, -0.5f};
  BoxCollider2D& box = child.AddComponent<BoxCollider2D>();
  box.size = {2, 4};
  box.offset = {0.5f, 1};
  // World scale (2, -1), position (2, 0), centre (2 + 1, 0 - 1), size (4, 4).
  EXPECT_EQ(box.WorldBox(), (Rect{1, -3, 4, 4}));
}

// Falling 1.5 units a frame, the drop is above the 0.1-unit cake at one frame and below it at
// the next: only the sweep sees the crossing.
TEST(Contacts, FastDropDoesNotPassThroughAThinCake) {
  struct Case {
    const char* name;
    float cakeX;
    float fallSpeed;  // units per second
    float dt;
    Lines crossing;
  };
  const Lines hit{"drop.OnTriggerEnter2D cake", "cake.OnTriggerEnter2D drop"};
  // Both speeds cover 1.5 units a frame, 45 / 30 and 90 / 60. In the last case the cake starts at
  // x = 0.5 - 0.175 = 0.325, while the drop reaches only to 0.1, so the sweep must not report it.
  const Case cases[] = {
      {"at 30 fps", 0, 45, 1 / 30.0f, hit},
      {"at 60 fps, twice as fast", 0, 90, 1 / 60.0f, hit},
      {"beside its path", 0.5f, 45, 1 / 30.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Recorder& drop = world.Box("drop", {0, 2.2f}, {0.2f, 0.2f}, true);
    drop.gameObject().GetComponent<Rigidbody2D>()->velocity = {0, -c.fallSpeed};
    world.Box("cake", {c.cakeX, 0}, {0.35f, 0.1f}, false);
    world.Load();

    EXPECT_EQ(world.Frame(c.dt), Lines{});     // 2.2 to 0.7: above the cake
    EXPECT_EQ(world.Frame(c.dt), c.crossing);  // 0.7 to -0.8: clear below it
    // The contact does not stop the drop: it has moved the full 3 units in two frames.
    EXPECT_NEAR(drop.transform().position().y, -0.8f, 1e-4f);
    EXPECT_EQ(world.Frame(c.dt), Lines{});
  }
}

TEST(Contacts, DeactivationInACallbackStopsFurtherCallbacks) {
  struct Case {
    const char* name;
    const char* deactivator;  // the first callback of this one deactivates `deactivated`
    const char* deactivated;
    Lines expected;
  };
  // A deactivated object neither gets a callback nor appears in another's. If the drop goes in its
  // own first callback, c1 is not told either. If c1 goes, only its half of the pair is lost and
  // the drop still meets c2. If c1 switches off c2, the whole second pair is gone.
  const Case cases[] = {
      {"nobody",
       "",
       "",
       {"drop.OnTriggerEnter2D c1", "c1.OnTriggerEnter2D drop", "drop.OnTriggerEnter2D c2",
        "c2.OnTriggerEnter2D drop"}},
      {"the drop itself", "drop", "drop", {"drop.OnTriggerEnter2D c1"}},
      {"the other side",
       "drop",
       "c1",
       {"drop.OnTriggerEnter2D c1", "drop.OnTriggerEnter2D c2", "c2.OnTriggerEnter2D drop"}},
      {"a third object", "c1", "c2", {"drop.OnTriggerEnter2D c1", "c1.OnTriggerEnter2D drop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    std::vector<Recorder*> boxes;
    for (const char* name : {"drop", "c1", "c2"}) {
      // The list is empty only for the first box, so the drop alone gets a body.
      boxes.push_back(&world.Box(name, {0, 0}, {1, 1}, boxes.empty()));
    }
    // The empty name of the first case matches no box, so the result is null and no callback is
    // set. A case that names a deactivator must also name an existing box to deactivate, as that
    // second result is used unchecked.
    auto find = [&](const std::string& name) -> Recorder* {
      for (Recorder* r : boxes) {
        if (r->gameObject().name == name) return r;
      }
      return nullptr;
    };
    if (Recorder* deactivator = find(c.deactivator)) {
      GameObject& target = find(c.deactivated)->gameObject();
      deactivator->onTrigger = [&target](Recorder&) { target.SetActive(false); };
    }
    world.Load();
    EXPECT_EQ(world.Frame(), c.expected);
  }
}

TEST(Contacts, AReactivatedObjectBeginsItsContactsAgain) {
  World world;
  Recorder& drop = world.Box("drop", {0, 0}, {1, 1}, true);
  world.Box("cake", {0, 0}, {1, 1}, false);
  world.Load();
  ASSERT_EQ(world.Frame().size(), 2u);

  drop.gameObject().SetActive(false);
  EXPECT_EQ(world.Frame(), Lines{});
  drop.gameObject().SetActive(true);
  EXPECT_EQ(world.Frame().size(), 2u) << "inactive objects touch nothing, so this is a new touch";
}

TEST(Contacts, ReactivatedBoxesKeepTheirPlaceInTheCallbackOrder) {
  World world;
  Recorder& drop = world.Box("drop", {0, 0}, {1, 1}, true);
  Recorder& c1 = world.Box("c1", {0, 0}, {1, 1}, false);
  Recorder& c2 = world.Box("c2", {0, 0}, {1, 1}, false);
  world.Load();
  const Lines inCreationOrder{"drop.OnTriggerEnter2D c1", "c1.OnTriggerEnter2D drop",
                              "drop.OnTriggerEnter2D c2", "c2.OnTriggerEnter2D drop"};
  ASSERT_EQ(world.Frame(), inCreationOrder);

  // Both orders differ from the order of creation. If a reactivated box went to the end of a list,
  // c2 would now come first and the lines would change.
  for (Recorder* off : {&c1, &drop, &c2}) off->gameObject().SetActive(false);
  EXPECT_EQ(world.Frame(), Lines{});
  for (Recorder* on : {&c2, &c1, &drop}) on->gameObject().SetActive(true);
  EXPECT_EQ(world.Frame(), inCreationOrder) << "the order of creation, not of reactivation";
}

}  // namespace
}  // namespace engine
