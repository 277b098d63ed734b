// The aim guide under the nozzle: shown while taps count, and only when the designer wants it.
#include <gtest/gtest.h>

#include "app/designer_data.h"
#include "playfield/aim_guide.h"
#include "support/game_harness.h"

namespace {

TEST(AimGuide, IsOnByDefault) {
  EXPECT_TRUE(DesignerData::Load(FROSTING_ASSETS_DIR).feel.aimGuide);
}

TEST(AimGuide, ShowsOnlyWhileTapsCountAndTheSwitchIsOn) {
  struct Case {
    const char* name;
    bool switchedOn;
    bool playing;
    bool paused;
    bool visible;
  };
  for (const Case& c :
       {Case{"playing", true, true, false, true}, Case{"switched off", false, true, false, false},
        Case{"paused", true, true, true, false}, Case{"on the menu", true, false, false, false}}) {
    GameHarness h;
    AimGuide& guide = *h.game.aimGuide;
    guide.shown = c.switchedOn;
    if (c.playing) h.StartPlaying();
    if (c.paused) h.gm().Pausa();
    h.Tick();
    EXPECT_EQ(guide.line().enabled, c.visible) << c.name;
  }
}

}  // namespace
