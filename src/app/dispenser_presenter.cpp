#include "app/dispenser_presenter.h"

#include <string>

#include "engine/core/check.h"
#include "presentation/texto_level_done.h"

void DispenserPresenter::Awake() {
  ENGINE_CHECK(levelDoneMessage && gameOverMessage && bonus && bonusPop && praise,
               "the scene assembly hands the dispenser's presenter its labels before the scene "
               "loads");
}

void DispenserPresenter::RunMessagesOut() {
  levelDoneMessage->MoveOut();
  gameOverMessage->MoveOut();
}

void DispenserPresenter::LevelDoneMessageOut() { levelDoneMessage->MoveOut(); }

void DispenserPresenter::BonusShown(int points) {
  bonus->enabled = true;
  bonus->text = "+" + std::to_string(points);
  bonusPop->SetTrigger("bonus");
}

void DispenserPresenter::BonusHidden() { bonus->enabled = false; }

void DispenserPresenter::GradeShown(Grade /*grade*/, int message) {
  praise->CambiarMensaje(message);
}
