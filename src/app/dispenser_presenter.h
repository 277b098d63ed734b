// Shows what the dispenser tells about a level's end: the run's messages over the play field,
// the bonus of the cream left over and the praise of the level-done screen. No other part writes
// the bonus label or the praise.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/animator.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/widgets.h"
#include "playfield/dispenser_view.h"

class TextoLevelDone;

class DispenserPresenter : public engine::Behaviour, public DispenserView {
 public:
  // The labels live on the canvas, made after the dispenser that is handed this presenter: the
  // scene assembly sets them before the scene loads and Awake checks every one.
  engine::PanelAnimator* levelDoneMessage = nullptr;
  engine::PanelAnimator* gameOverMessage = nullptr;
  engine::TextLabel* bonus = nullptr;
  engine::Animator* bonusPop = nullptr;
  TextoLevelDone* praise = nullptr;

  void Awake() override;

  void RunMessagesOut() override;
  void LevelDoneMessageOut() override;
  void BonusShown(int points) override;
  void BonusHidden() override;
  void GradeShown(Grade grade, int message) override;
};
