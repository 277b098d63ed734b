// A press the UI takes belongs to the widget: during a run it never also fires a drop.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/widget_walk.h"
#include "playfield/dispensador.h"
#include "support/game_harness.h"
#include "support/param_name.h"

namespace {

struct Situation {
  const char* name;
  std::function<void(GameHarness&)> reach;  // from a run that takes taps
};

void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

void Reach(GameHarness& h, const Situation& situation) {
  h.StartPlaying();
  situation.reach(h);
}

// The centre of every widget on screen, inside the list viewport it shows through.
std::vector<engine::Vec2> WidgetCentres(GameHarness& h) {
  std::vector<engine::Vec2> centres;
  auto visit = [&](const engine::ui::Widget&, const engine::Rect& rect, const engine::Rect* clip,
                   float) {
    engine::Rect shown = clip ? rect.Intersection(*clip) : rect;
    if (shown.w <= 0 || shown.h <= 0) return;
    // A label on its button shares the button's centre: one press serves both.
    engine::Vec2 centre = shown.Center();
    if (std::find(centres.begin(), centres.end(), centre) == centres.end())
      centres.push_back(centre);
  };
  engine::ui::WalkWidgets(h.scene, h.scene.application().screenSize, visit);
  return centres;
}

class PressOnAWidget : public ::testing::TestWithParam<Situation> {};

TEST_P(PressOnAWidget, FiresNoDrop) {
  std::vector<engine::Vec2> centres;
  {
    GameHarness probe;
    Reach(probe, GetParam());
    centres = WidgetCentres(probe);
  }
  bool anyTaken = false;
  for (engine::Vec2 centre : centres) {
    // A fresh run each time: the press may pause, resume or leave it.
    GameHarness h;
    Reach(h, GetParam());
    const int shots = h.game.dispensador->shots;
    h.scene.input().QueuePointerDown(centre);
    h.Tick();
    if (!h.scene.input().IsPointerOverWidget()) continue;
    anyTaken = true;
    EXPECT_EQ(h.game.dispensador->shots, shots) << "press at " << centre.x << ", " << centre.y;
  }
  EXPECT_TRUE(anyTaken) << "no widget took a press";
}

INSTANTIATE_TEST_SUITE_P(DuringARun, PressOnAWidget,
                         ::testing::Values(Situation{"Hud", [](GameHarness&) {}},
                                           Situation{"PauseMenu",
                                                     [](GameHarness& h) {
                                                       h.PressCancel();
                                                       h.Tick(60);  // the panel has settled
                                                     }}),
                         support::ParamName());

}  // namespace
