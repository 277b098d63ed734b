// Shows a run: its clock, goal, score, the points of every scoring moment, its number and mode,
// the next cake, the tutorial, the count-down, the run-end messages and the run-end screens'
// labels. It hears the run's rules as they change and is told the run's moments by the
// controller; no other part writes these labels.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/panel_animator.h"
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
    engine::GameObject& stagePanel;  // the run number's caption: a stage, or a challenge
    engine::GameObject& challengePanel;
    engine::GameObject& nextCakePanel;  // the next cake on the belt, in two layers
    engine::Image& nextCakeCentre;
    engine::Image& nextCakeExterior;
    engine::PanelAnimator& tutorial;
    engine::RichTextLabel& countDown;
    engine::PanelAnimator& gameOverMessage;  // the word over the play field as a run ends
    engine::PanelAnimator& levelDoneMessage;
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
  void ModeShown(bool challenge);
  void RunSetUp(const RunRules& rules);  // every number at once, the score without a roll
  // An empty preview would read as a button: without the remote switch it is not shown at all.
  void NextCakeShown(bool shown);
  void NextCake(const engine::Sprite& centre, engine::Color centreColour,
                const engine::Sprite& exterior, engine::Color exteriorColour);
  void TutorialShown();
  void TutorialClosed();
  void Paused();   // the tutorial gives way to the pause screen
  void Resumed();  // and comes back with the run
  void CountDownShown();
  void CountDown(int second);
  void Go();
  void CountDownDone();
  void RunLeft();  // the blink, the tutorial and the count-down end with the run
  void LossMessageShown();
  void LossMessageDone();
  void ShowLoss(const RunRules& rules, int total, int reached);
  void LevelDoneClock();  // the clock stops blinking when the level is done
  void LevelDoneMessageShown();
  void ShowLevelDone(const RunRules& rules, int grade, BestScore best);
  void ShowLevelDoneButtons(bool challenge);

 private:
  Deps d_;
};
