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

void ResultPanel::Show(int grade, BestScore points) {
  const int earned = StarsForGrade(grade);
  for (int i = 0; i < kStars; ++i) {
    stars[static_cast<std::size_t>(i)]->sprite = i < earned ? starEarned : starMissed;
  }
  run->text = std::to_string(points.run);
  best->text = std::to_string(points.best);
  newBest->SetActive(points.newBest);
  if (points.newBest) newBestPop->SetTrigger(kNewBestTrigger);
}
