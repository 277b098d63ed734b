// The level-done screen's verdict: one to three stars for the grade beside the praise, the run's
// score against the best, and a "New best!" pop when the run beat it.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/widgets.h"

// Stars for the dispenser's grade: 2 (as many drops as cakes) earns three, 1 two, the rest one.
int StarsForGrade(int grade);

// A run's final score weighed against the best one before it.
struct BestScore {
  int best = 0;          // the best once the run is counted
  bool newBest = false;  // the run beat the best before it; an equal score does not
};
BestScore AgainstBest(int score, int previousBest);

class ResultPanel : public engine::Behaviour {
 public:
  static constexpr int kStars = 3;
  static constexpr const char* kNewBestTrigger = "newBest";

  std::array<engine::Image*, kStars> stars{};
  engine::Sprite starEarned, starMissed;
  engine::TextLabel* best = nullptr;
  engine::GameObject* newBest = nullptr;  // hidden unless the run beat the best
  engine::Animator* newBestPop = nullptr;

  void Show(int grade, int score, int previousBest);
};
