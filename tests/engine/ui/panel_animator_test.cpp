// PanelAnimator slides between its hidden and shown positions and lands exactly on them.
#include "engine/ui/panel_animator.h"
#include "engine/frame/frame_loop.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "support/recorder.h"

namespace engine {
namespace {

struct Panel {
  explicit Panel(bool startShown = false) {
    GameObject& object = scene.CreateObject("panel");
    rect = &object.AddComponent<RectTransform>();
    animator = &object.AddComponent<PanelAnimator>();
    animator->shownPosition = {0, 40};
    animator->hiddenPosition = {0, 1400};
    animator->startShown = startShown;
    scene.Load();
  }
  float y() const { return rect->anchoredPosition.y; }
  // Ticks until the slide ends, checking that every frame moves the same way; returns the frames.
  int Slide() {
    int frames = 0;
    for (float before = y(); animator->moving() && frames < 1000; ++frames) {
      engine::Tick(scene, support::kFrame);
      EXPECT_NE(y(), before) << "frame " << frames;
      EXPECT_EQ(y() < before, animator->shown()) << "frame " << frames;
      before = y();
    }
    return frames;
  }

  Scene scene;
  RectTransform* rect = nullptr;
  PanelAnimator* animator = nullptr;
};

TEST(PanelAnimator, MovesInAndOutToItsPositions) {
  Panel panel;
  EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 1400})) << "placed hidden at Awake";
  engine::Tick(panel.scene, support::kFrame);
  EXPECT_FALSE(panel.animator->moving());

  panel.animator->MoveIn();
  EXPECT_TRUE(panel.animator->moving());
  const int frames = panel.Slide();
  EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 40}));
  EXPECT_NEAR(frames, panel.animator->duration * 60, 1) << "about its duration";

  panel.animator->MoveOut();
  panel.Slide();
  EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 1400}));
  EXPECT_FALSE(panel.animator->shown());
}

TEST(PanelAnimator, StartsShownAndTurnsAroundMidSlide) {
  Panel panel(true);
  EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 40}));
  EXPECT_TRUE(panel.animator->shown());

  panel.animator->MoveOut();
  support::TickFrames(panel.scene, 5);
  // These bounds prove that the slide is really under way, so the MoveIn below reverses it instead
  // of starting from rest.
  ASSERT_GT(panel.y(), 40);
  ASSERT_LT(panel.y(), 1400);
  panel.animator->MoveIn();
  panel.Slide();
  EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 40}));
}

// Whatever the curve (one overshoots on the way), a slide ends exactly on its position.
TEST(PanelAnimator, EveryEasingLandsExactlyOnBothPositions) {
  for (Easing easing : {Easing::Linear, Easing::OutCubic, Easing::InOutCubic, Easing::OutBack}) {
    Panel panel;
    panel.animator->easing = easing;
    panel.animator->MoveIn();
    // A fixed 60 frames replace Slide here, because a curve that overshoots moves backwards near
    // its end and would fail the direction check. The count must exceed the default duration.
    support::TickFrames(panel.scene, 60);
    EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 40})) << static_cast<int>(easing);
    panel.animator->MoveOut();
    support::TickFrames(panel.scene, 60);
    EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{0, 1400})) << static_cast<int>(easing);
  }
}

}  // namespace
}  // namespace engine
