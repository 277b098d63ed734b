// The level-done screen's verdict: one to three stars for the grade beside the praise, the points
// won in the run against the best run, and a "New best!" pop when the run beat it. The score
// itself, the total the run ended with, is the menu manager's label above them.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/widgets.h"
#include "presentation/best_score.h"

// Stars for the dispenser's grade: 2 (as many drops as cakes) earns three, 1 two, the rest one.
int StarsForGrade(int grade);

class ResultPanel : public engine::Behaviour {
 public:
  static constexpr int kStars = 3;
  static constexpr const char* kNewBestTrigger = "newBest";

  std::array<engine::Image*, kStars> stars{};
  engine::Sprite starEarned, starMissed;
  engine::TextLabel* run = nullptr;       // the points won in this run
  engine::TextLabel* best = nullptr;      // the most won in one run of its mode
  engine::GameObject* newBest = nullptr;  // hidden unless the run beat the best
  engine::Animator* newBestPop = nullptr;

  void Show(int grade, BestScore points);
};
