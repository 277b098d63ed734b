#include "game/run_presenter.h"

#include "presentation/goal_counter.h"
#include "presentation/localization_manager.h"
#include "presentation/number_format.h"
#include "presentation/points.h"
#include "presentation/result_panel.h"
#include "presentation/score_counter.h"
#include "presentation/time_counter_ui.h"

void RunPresenter::TimeChanged(float timeLeft) { d_.clock.ActualizarTiempo(timeLeft); }

void RunPresenter::TimeRunningOut(float timeLeft) {
  d_.clock.cambiar = true;
  StartRoutine(d_.clock.Parpadear());
  d_.clock.ActualizarTiempo(timeLeft);
}

void RunPresenter::TimeUp() {
  d_.clock.Resetear();
  d_.clock.ActualizarTiempo(0);
}

void RunPresenter::GoalChanged(int goalLeft) { d_.goal.ActualizarGoal(goalLeft); }

void RunPresenter::ScoreChanged(int score) { d_.score.ActualizarContador(score); }

void RunPresenter::PointsScored(int points) { d_.points.MostrarPuntosEn(points, d_.hitAt); }

void RunPresenter::ModeShown(bool challenge) {
  d_.stagePanel.SetActive(!challenge);
  d_.challengePanel.SetActive(challenge);
}

void RunPresenter::RunSetUp(const RunRules& rules) {
  d_.runNumber.text = WholeNumber(rules.Number());
  d_.score.ShowAtOnce(rules.Score());
  d_.clock.Resetear();
  d_.clock.ActualizarTiempo(rules.TimeLeft());
  d_.goal.ActualizarGoal(rules.GoalLeft());
}

void RunPresenter::NextCakeShown(bool shown) { d_.nextCakePanel.SetActive(shown); }

void RunPresenter::NextCake(const engine::Sprite& centre, engine::Color centreColour,
                            const engine::Sprite& exterior, engine::Color exteriorColour) {
  d_.nextCakeCentre.sprite = centre;
  d_.nextCakeCentre.color = centreColour;
  d_.nextCakeExterior.sprite = exterior;
  d_.nextCakeExterior.color = exteriorColour;
}

void RunPresenter::TutorialShown() {
  d_.tutorial.gameObject().SetActive(true);
  d_.tutorial.MoveIn();
}

void RunPresenter::TutorialClosed() { d_.tutorial.MoveOut(); }

void RunPresenter::Paused() { d_.tutorial.gameObject().SetActive(false); }

void RunPresenter::Resumed() {
  if (d_.tutorial.shown()) d_.tutorial.gameObject().SetActive(true);
}

void RunPresenter::CountDownShown() { d_.countDown.enabled = true; }

void RunPresenter::CountDown(int second) { d_.countDown.text = std::to_string(second); }

void RunPresenter::Go() { d_.countDown.text = d_.texts.GetLocalizedValue("go"); }

void RunPresenter::CountDownDone() { d_.countDown.enabled = false; }

void RunPresenter::RunLeft() {
  StopAllRoutines();
  d_.clock.Resetear();
  d_.countDown.enabled = false;
  d_.tutorial.MoveOut();
  d_.tutorial.gameObject().SetActive(false);
}

void RunPresenter::LossMessageShown() { d_.gameOverMessage.MoveIn(); }

void RunPresenter::LossMessageDone() { d_.gameOverMessage.MoveOut(); }

void RunPresenter::ShowLoss(const RunRules& rules, int total, int reached) {
  d_.lossReason.text = d_.texts.GetLocalizedValue(ReasonKey(rules.LossReason()));
  d_.lossTotal.text = std::to_string(total);
  d_.lossReachedCaption.text =
      d_.texts.GetLocalizedValue(rules.Challenge() ? "challenge" : "next_stage");
  d_.lossReached.text = std::to_string(reached);
}

void RunPresenter::LevelDoneClock() { d_.clock.Resetear(); }

void RunPresenter::LevelDoneMessageShown() { d_.levelDoneMessage.MoveIn(); }

void RunPresenter::ShowLevelDone(const RunRules& rules, int grade, BestScore best) {
  d_.doneScore.text = std::to_string(rules.Score());
  d_.result.Show(grade, best);
  const std::string& title = d_.texts.GetLocalizedValue(rules.Challenge() ? "challenge" : "stage");
  d_.doneTitle.text = title + " " + std::to_string(rules.Number());
  d_.doneToMenu.anchoredPosition =
      rules.Challenge() ? d_.doneToMenuChallengeMode : d_.doneToMenuLevelMode;
}

void RunPresenter::ShowLevelDoneButtons(bool challenge) { d_.nextLevel.SetActive(!challenge); }
