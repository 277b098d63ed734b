// The fader changes only the alpha of its three images, lands exactly on its end value, and a
// fade out (or a switch to clear) hides the overlay's object.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "presentation/fader.h"
#include "support/recorder.h"

namespace {

using engine::Color;

struct Overlay {
  Overlay() {
    object = &scene.CreateObject("fader");
    fader = &object->AddComponent<Fader>();
    fader->fader = &scene.CreateObject("wash", object).AddComponent<engine::Image>();
    fader->fader2 = &scene.CreateObject("band", object).AddComponent<engine::Image>();
    fader->marco = &scene.CreateObject("frame", object).AddComponent<engine::Image>();
    // The starting alphas differ (0.86, 0.35 and 0.6), so equal alphas later show that the fader
    // set each one rather than scaling what was there.
    for (std::size_t i = 0; i < 3; ++i) images()[i]->color = kColours[i];
    scene.Load();
  }

  std::vector<engine::Image*> images() const { return {fader->fader, fader->fader2, fader->marco}; }
  float alpha() const { return fader->fader->color.a; }
  void Tick() { engine::Tick(scene, support::kFrame); }
  void Fade(bool out, float speed) { out ? fader->FaderOut(speed) : fader->FaderIn(speed); }

  // Every image has `alpha` and its own red, green and blue.
  void ExpectAlpha(float alpha, const std::string& when) const {
    for (std::size_t i = 0; i < 3; ++i) {
      const Color c = images()[i]->color;
      EXPECT_EQ(c.a, alpha) << "image " << i << ", " << when;
      // Both colours are rebuilt with alpha 1, so this compares red, green and blue alone.
      EXPECT_EQ((Color{c.r, c.g, c.b, 1}), (Color{kColours[i].r, kColours[i].g, kColours[i].b, 1}))
          << "image " << i << ", " << when;
    }
  }

  static constexpr Color kColours[3]{
      {0.99f, 0.93f, 0.95f, 0.86f}, {0.1f, 0.7f, 0.2f, 0.35f}, {0.9f, 0.29f, 0.5f, 0.6f}};
  engine::Scene scene;
  engine::GameObject* object = nullptr;
  Fader* fader = nullptr;
};

struct FadeCase {
  bool out;
  float speed;
};

TEST(FaderFades, StepByFrameTimeAndSpeedAndEndExactly) {
  for (const auto& [out, speed] :
       {FadeCase{false, 2}, FadeCase{true, 2}, FadeCase{false, 0.7f}, FadeCase{true, 5}}) {
    SCOPED_TRACE(std::string(out ? "out" : "in") + " at " + std::to_string(speed));
    Overlay o;
    // Nothing ticks between this call and the next check, so starting a fade must itself set the
    // start alpha.
    o.Fade(out, speed);
    const float start = out ? 1 : 0, end = out ? 0 : 1;
    o.ExpectAlpha(start, "the first frame");
    // About 1 / speed seconds; the step that passes the end value sets it exactly.
    const int frames = static_cast<int>(60 / speed) + 1;
    float previous = start;
    // At speed 2 a frame moves alpha by 2 / 60, about 0.033, and frames is 31. The loop checks 30
    // steps, and the tick after it must land on the end value.
    for (int frame = 1; frame < frames; ++frame) {
      o.Tick();
      o.ExpectAlpha(o.alpha(), "frame " + std::to_string(frame));
      EXPECT_NEAR(o.alpha(), previous + (end - start) * speed * support::kFrame, 1e-4f)
          << "frame " << frame;
      previous = o.alpha();
    }
    o.Tick();
    o.ExpectAlpha(end, "the end");
    EXPECT_EQ(o.object->activeSelf(), !out) << "a fade out hides the overlay";
    // A few more frames show that the alpha stays put once the fade is over.
    for (int frame = 0; frame < 5; ++frame) o.Tick();
    o.ExpectAlpha(end, "after the end");
  }
}

TEST(FaderFades, AStepLargerThanTheWholeRangeShowsTheStartForOneFrame) {
  for (bool out : {false, true}) {
    SCOPED_TRACE(out ? "out" : "in");
    Overlay o;
    // At this speed one step is about 16.7, far more than the range of 1, so the second frame must
    // stop at the end value and not overshoot.
    o.Fade(out, 1000);
    o.ExpectAlpha(out ? 1 : 0, "the first frame");
    o.Tick();
    o.ExpectAlpha(out ? 0 : 1, "the second frame");
    EXPECT_EQ(o.object->activeSelf(), !out);
  }
}

TEST(FaderFades, HidingTheOverlayEndsAFadeWhereItWas) {
  Overlay o;
  o.fader->FaderIn(1);
  // Twenty frames at speed 1 bring alpha to about a third, which is clearly mid-fade.
  for (int frame = 0; frame < 20; ++frame) o.Tick();
  const float reached = o.alpha();
  ASSERT_GT(reached, 0);
  ASSERT_LT(reached, 1);
  // Hiding the object ends the running fade, and showing it again does not resume it. The 120
  // frames that follow would be enough to finish it.
  o.object->SetActive(false);
  o.object->SetActive(true);
  for (int frame = 0; frame < 120; ++frame) o.Tick();
  o.ExpectAlpha(reached, "after the overlay was hidden and shown again");
}

TEST(FaderSwitches, BlackIsOpaqueAndClearIsTransparentAndHidden) {
  Overlay o;
  // The switches act within the call, so no frame is ticked before the checks.
  o.fader->FadeToBlack();
  o.ExpectAlpha(1, "black");
  EXPECT_TRUE(o.object->activeSelf());
  o.fader->FadeToClear();
  o.ExpectAlpha(0, "clear");
  EXPECT_FALSE(o.object->activeSelf());
}

}  // namespace
