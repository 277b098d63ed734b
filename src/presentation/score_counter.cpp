#include "presentation/score_counter.h"

#include "engine/core/scene.h"
#include "presentation/number_format.h"

void ScoreCounter::ActualizarContador(int score) {
  roll_.Retarget(score, countUpSeconds);
  Show(roll_.shown());
}

void ScoreCounter::ShowAtOnce(int score) {
  roll_.Retarget(score, 0);
  Show(score);
}

void ScoreCounter::Update() {
  if (roll_.rolling()) Show(roll_.Step(scene().time().deltaTime));
}

void ScoreCounter::Show(int score) { WriteWholeNumber(scoreText->text, score); }
