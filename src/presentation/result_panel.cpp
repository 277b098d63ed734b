#include "presentation/result_panel.h"

#include <string>

int StarsForGrade(int grade) {
  switch (grade) {
    case 2:
      return 3;
    case 1:
      return 2;
    default:
      return 1;
  }
}

BestScore AgainstBest(int score, int previousBest) {
  if (score > previousBest) return {score, true};
  return {previousBest, false};
}

void ResultPanel::Show(int grade, int score, int previousBest) {
  const int earned = StarsForGrade(grade);
  for (int i = 0; i < kStars; ++i) {
    stars[static_cast<std::size_t>(i)]->sprite = i < earned ? starEarned : starMissed;
  }
  const BestScore result = AgainstBest(score, previousBest);
  best->text = std::to_string(result.best);
  newBest->SetActive(result.newBest);
  if (result.newBest) newBestPop->SetTrigger(kNewBestTrigger);
}
