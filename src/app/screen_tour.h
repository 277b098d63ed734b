// --show SCREEN: takes the game to one screen the way a player would get there (pressing the
// same commands, letting the built-in player play where a screen needs a run), waits for the
// screen to settle and quits, so that --screenshot captures it. For documentation and checks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/scene_builder.h"

class ScreenTour {
 public:
  // The screens it knows, in the order the documentation shows them.
  static const std::vector<std::string>& Screens();
  static bool Knows(const std::string& screen);

  // Long enough for the built-in player to finish the longest level.
  static constexpr int kGiveUpFrames = 60 * 180;

  ScreenTour(const GameScene& game, const DesignerData& data, std::string screen,
             std::uint64_t seed, int giveUpFrames = kGiveUpFrames);

  // Quits once the screen has settled, or after `giveUpFrames` frames without reaching it.
  void BeforeFrame(engine::Scene& scene);
  // False until the screen has settled: after giving up, or when the run stopped first.
  bool shown() const { return shown_; }
  int frames() const { return frames_; }

 private:
  bool Reached() const;
  void Step(engine::Scene& scene);

  GameScene game_;
  std::string screen_;
  Autoplay player_;
  int step_ = 0;
  int settleFrames_ = -1;  // counts down once the screen is up
  int giveUpFrames_;
  int frames_ = 0;
  bool shown_ = false;
};
