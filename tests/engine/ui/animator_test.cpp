// The one-shot animations: a clip's opacity reaches the object's sprite, and a clip never
// outlives its object's activity.
#include "engine/ui/animator.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/one_shot.h"
#include "support/recorder.h"

namespace engine {
namespace {

// Fixture for a clip that runs over 0.5 seconds from position (0, 0), scale 0.5 and opacity 1 to
// position (0, 1), scale 1.5 and opacity 0. The pointers refer to components that live in the
// scene.
struct Effect {
  Effect() {
    GameObject& object = scene.CreateObject("effect");
    sprite = &object.AddComponent<SpriteRenderer>();
    animator = &object.AddComponent<Animator>();
    animator->clips.push_back(
        {OneShot::kTrigger, {{0, {0, 0}, {0.5f, 0.5f}, 1}, {0.5f, {0, 1}, {1.5f, 1.5f}, 0}}});
    shot = &object.AddComponent<OneShot>();
    shot->animator = animator;
    // Made inactive before Load, so the effect starts hidden and Play has to activate it.
    object.SetActive(false);
    scene.Load();
  }
  GameObject& object() { return animator->gameObject(); }

  Scene scene;
  SpriteRenderer* sprite = nullptr;
  Animator* animator = nullptr;
  OneShot* shot = nullptr;
};

TEST(OneShot, PlaysOnceFadingItsSpriteAndHidesAgain) {
  Effect e;
  e.shot->Play();
  EXPECT_TRUE(e.object().activeSelf());
  // 15 frames are about half of the clip, so the opacity must lie strictly between its two keys;
  // 30 more run well past the end.
  support::TickFrames(e.scene, 15);
  EXPECT_GT(e.sprite->color.a, 0);
  EXPECT_LT(e.sprite->color.a, 1);
  support::TickFrames(e.scene, 30);
  EXPECT_FALSE(e.object().activeSelf());
  EXPECT_EQ(e.sprite->color.a, 0);
  EXPECT_EQ(e.object().transform().localPosition, (Vec2{0, 1}));
}

TEST(OneShot, PlayingAgainMidWayRestartsFromTheFirstKey) {
  Effect e;
  e.shot->Play();
  support::TickFrames(e.scene, 20);
  e.shot->Play();
  // No frame is ticked after the second Play, so Play itself must apply the first key.
  EXPECT_EQ(e.object().transform().localScale, (Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(e.animator->playing());
}

TEST(Animator, AClipEndsOnItsLastKeyWhenItsObjectIsDeactivated) {
  Effect e;
  e.shot->Play();
  support::TickFrames(e.scene, 5);
  // Five frames in, the scale is still far from 1.5, so the values below can only come from a jump
  // to the last key.
  e.object().SetActive(false);
  EXPECT_FALSE(e.animator->playing());
  EXPECT_EQ(e.object().transform().localScale, (Vec2{1.5f, 1.5f}));
  EXPECT_EQ(e.object().transform().localPosition, (Vec2{0, 1}));
}

}  // namespace
}  // namespace engine
