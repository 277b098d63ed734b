// Scoring: filled cakes count towards the goal and the score, fake cakes cost points, and the
// run ends when a drop disappears with the goal met or the cream used up.
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/run_recorder.h"
#include "game/saturating.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "presentation/goal_counter.h"
#include "presentation/haptic_feedback.h"
#include "presentation/points.h"
#include "presentation/score_counter.h"
#include "presentation/sound_manager.h"

namespace {
constexpr int kFakePenalty = 10;
}  // namespace

void GameManager::FillCake(int cakePoints, bool especial, int colorCake) {
  scene().One<HapticFeedback>()->Fill();
  if (!challengeMode) {
    FillPoints(cakePoints, especial);
  } else if (retoActual->isGoalTime) {
    SumarPuntos(cakePoints);
    pointsEffect->MostrarPuntosEn(cakePoints, lastHitAt);
    soundManager->PlaySound(SoundManager::kFill);
    if (especial) dispensador->SumarCrema();
  } else if (colorCake == retoActual->cakeColor) {
    FillPoints(cakePoints, especial);
  } else if (especial) {
    dispensador->SumarCrema();
  }
}

void GameManager::FillPoints(int p, bool bonus) {
  goalRemain -= 1;
  goalCounter->ActualizarGoal(goalRemain);
  SumarPuntos(p);
  pointsEffect->MostrarPuntosEn(p, lastHitAt);
  soundManager->PlaySound(SoundManager::kFill);
  if (bonus) dispensador->SumarCrema();
}

void GameManager::FakeCake() {
  soundManager->PlaySound(SoundManager::kFakeHit);
  SumarPuntos(-kFakePenalty);
  pointsEffect->MostrarPuntosEn(-kFakePenalty, lastHitAt);
}

bool GameManager::CheckCakeCorrect(int cakeColor) const {
  return challengeMode && cakeColor == retoActual->cakeColor;
}

void GameManager::SumarPuntos(int p) {
  puntos = SaturatingAdd(puntos, p);
  scoreCounter->ActualizarContador(puntos);
}

void GameManager::SoltarCrema() {
  if (recorder) recorder->Tap(scene().CommandFrame());
  soundManager->PlaySound(SoundManager::kTap);
  dispensador->SoltarCrema();
}

void GameManager::OnDropDisable() {
  if (!dispensador->comenzar) return;
  // Out of cream, the run still waits for the drops in the air: one may fill the last cake.
  if (goalRemain <= 0 || (creamAmount <= 0 && !dispensador->creamPull->DropsFalling())) {
    dispensador->Detener();
    StartRoutine(GameOver());
  }
}

void GameManager::NextCake(const engine::Sprite& interior, engine::Color colorInterior,
                           const engine::Sprite& exterior, engine::Color colorExterior) {
  if (!showNext) return;
  cakeInterior->sprite = interior;
  cakeInterior->color = colorInterior;
  cakeExterior->sprite = exterior;
  cakeExterior->color = colorExterior;
}
