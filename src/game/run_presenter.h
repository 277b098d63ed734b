// Shows a run: its clock, goal, score, the points of every scoring moment, its number, the
// count-down and the run-end screens' labels. It hears the run's rules as they change and is told
// the run's moments by the controller; no other part writes these labels.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "presentation/best_score.h"
#include "rules/run_rules.h"

class GoalCounter;
class LocalizationManager;
class Points;
class ResultPanel;
class ScoreCounter;
class TimeCounterUI;

class RunPresenter : public engine::Behaviour, public RunListener {
 public:
  // The labels it owns, handed over by the scene assembly.
  struct Deps {
    const LocalizationManager& texts;
    TimeCounterUI& clock;
    GoalCounter& goal;
    ScoreCounter& score;
    Points& points;
    const engine::Vec2& hitAt;  // where the last drop touched a cake, in the world
    engine::RichTextLabel& runNumber;
    engine::RichTextLabel& countDown;
    // Game over.
    engine::RichTextLabel& lossReason;
    engine::RichTextLabel& lossTotal;
    engine::RichTextLabel& lossReachedCaption;
    engine::RichTextLabel& lossReached;  // the next stage to play, or the challenge's number
    // Level done.
    engine::RichTextLabel& doneTitle;
    engine::RichTextLabel& doneScore;  // the total the run ended with
    ResultPanel& result;
    engine::RectTransform& doneToMenu;  // the main-menu button: beside next-level, or alone
    engine::Vec2 doneToMenuLevelMode;
    engine::Vec2 doneToMenuChallengeMode;
    engine::GameObject& nextLevel;
  };

  explicit RunPresenter(const Deps& deps) : d_(deps) {}

  // --- What the rules say ---
  void TimeChanged(float timeLeft) override;
  void TimeRunningOut(float timeLeft) override;  // the clock blinks until the run is left
  void TimeUp() override;
  void GoalChanged(int goalLeft) override;
  void ScoreChanged(int score) override;
  void PointsScored(int points) override;

  // --- The run's moments, from the controller ---
  void RunSetUp(const RunRules& rules);  // every number at once, the score without a roll
  void CountDownShown();
  void CountDown(int second);
  void Go();
  void CountDownDone();
  void RunLeft();  // the blink and the count-down end with the run
  void ShowLoss(const RunRules& rules, int total, int reached);
  void LevelDoneClock();  // the clock stops blinking when the level is done
  void ShowLevelDone(const RunRules& rules, int grade, BestScore best);
  void ShowLevelDoneButtons(bool challenge);

 private:
  Deps d_;
};
