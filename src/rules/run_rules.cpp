#include "rules/run_rules.h"

#include <cmath>

#include "rules/saturating.h"

RunRules::RunRules(const RunSetup& setup, RunListener* listener)
    : setup_(setup),
      listener_(listener),
      n_{.timeLeft = setup.timeLimit, .goalLeft = setup.goal, .score = setup.startScore} {}

bool RunRules::Tick(float dt) {
  n_.timeLeft -= dt;
  if (std::trunc(n_.timeLeft) == kRunningOutAt && !n_.runningOut) {
    n_.runningOut = true;
    if (listener_) listener_->TimeRunningOut(n_.timeLeft);
  }
  if (n_.timeLeft < kTimeUpBelow && !n_.timeUp) {
    n_.runningOut = false;
    n_.timeUp = true;
    if (listener_) listener_->TimeUp();
    return true;
  }
  if (listener_) listener_->TimeChanged(n_.timeLeft);
  return false;
}

bool RunRules::FillCake(int points, int colour) {
  if (!setup_.challenge || (!setup_.goalTime && colour == setup_.colour)) {
    CountFill(points);
    return true;
  }
  if (!setup_.goalTime) return false;  // another colour than the challenge's
  Scored(points);
  return true;
}

void RunRules::FakeCake() { Scored(-kFakePenalty); }

void RunRules::AddPoints(int points) {
  n_.score = SaturatingAdd(n_.score, points);
  if (listener_) listener_->ScoreChanged(n_.score);
}

void RunRules::CountFill(int points) {
  n_.goalLeft -= 1;
  if (listener_) listener_->GoalChanged(n_.goalLeft);
  Scored(points);
}

void RunRules::Scored(int points) {
  AddPoints(points);
  if (listener_) listener_->PointsScored(points);
}

bool RunRules::EndsWhenDropGone(bool creamFalling) const {
  return n_.goalLeft <= 0 || (n_.cream <= 0 && !creamFalling);
}

Grade RunRules::GradeFor(int shots, int cakes) {
  if (shots == cakes) return Grade::Perfect;
  if (shots > cakes && shots <= cakes + 3) return Grade::Good;
  return Grade::Poor;
}
