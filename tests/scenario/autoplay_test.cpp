// Whole sessions played by the built-in player, headless and seeded.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include "support/game_harness.h"

namespace {

TEST(Autoplay, TwentyMinutesOfPlayCompleteSeveralLevelsWithGoodGrades) {
  GameHarness h;
  Autoplay player(h.game, h.data, 7);
  // 72000 frames in twenty minutes are 60 a second.
  for (int frame = 0; frame < 72000; ++frame) {
    player.BeforeFrame(h.scene);
    h.Tick();
  }
  int levelsDone = 0, goodGrades = 0, lastLevel = -1;
  for (const auto& line : h.TraceLines()) {
    // Lost runs end with another result and are not counted.
    if (line["event"] != "run_end" || line["result"] != "level_done") continue;
    ++levelsDone;
    goodGrades += line["grade"].get<int>() >= 1;
    // Starting lastLevel at -1 lets level 0 pass as the first.
    EXPECT_GT(line["level"].get<int>(), lastLevel);  // each level done leads to the next
    lastLevel = line["level"];
  }
  EXPECT_GE(levelsDone, 5);
  EXPECT_GE(goodGrades, 1);
}

TEST(Autoplay, AlsoPlaysTheSameSessionAtThirtyFramesPerSecond) {
  GameHarness h;
  Autoplay player(h.game, h.data, 7);
  // 36000 frames of 1/30 s are the same 1200 seconds, with the same player seed, so only the frame
  // length differs.
  for (int frame = 0; frame < 36000; ++frame) {
    player.BeforeFrame(h.scene);
    h.Tick(1, 1.0f / 30);
  }
  int levelsDone = 0;
  for (const auto& line : h.TraceLines())
    levelsDone += line["event"] == "run_end" && line["result"] == "level_done";
  EXPECT_GE(levelsDone, 5);
}

}  // namespace
