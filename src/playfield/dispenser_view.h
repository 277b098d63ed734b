// What the dispenser tells the screen about a level's end: it writes no label itself, so the
// labels have one owner and the play field stays free of them.
#pragma once

#include "rules/run_rules.h"

class DispenserView {
 public:
  virtual void RunMessagesOut() = 0;        // the level-done and game-over messages leave
  virtual void LevelDoneMessageOut() = 0;   // the level-done message leaves once the bonus is in
  virtual void BonusShown(int points) = 0;  // the cream left over, counted as points
  virtual void BonusHidden() = 0;
  // The level's grade, with the praise to show for it (one of the level-done screen's messages).
  virtual void GradeShown(Grade grade, int praise) = 0;

 protected:
  ~DispenserView() = default;
};
