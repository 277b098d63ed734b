// Scoring: the run's rules judge filled and fake cakes and the end when a drop disappears; here
// they meet the feedback and the dispenser's cream.
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/run_presenter.h"
#include "game/run_recorder.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "presentation/haptic_feedback.h"
#include "presentation/sound_manager.h"

void GameManager::FillCake(int cakePoints, bool especial, int colorCake) {
  haptics->Fill();
  if (rules.FillCake(cakePoints, colorCake)) soundManager->PlaySound(SoundManager::kFill);
  if (especial) dispensador->SumarCrema();
}

void GameManager::FakeCake() {
  soundManager->PlaySound(SoundManager::kFakeHit);
  rules.FakeCake();
}

bool GameManager::CheckCakeCorrect(int cakeColor) const { return rules.CountsForGoal(cakeColor); }

void GameManager::SumarPuntos(int p) { rules.AddPoints(p); }

void GameManager::SoltarCrema() {
  if (recorder) recorder->Tap(scene().CommandFrame());
  soundManager->PlaySound(SoundManager::kTap);
  dispensador->SoltarCrema();
}

void GameManager::OnDropDisable() {
  if (!dispensador->comenzar) return;
  // Out of cream, the run still waits for the drops fired with cream: one may fill the last
  // cake. Drops tapped out of an empty dispenser hold nothing up, or tapping on would never end.
  if (rules.EndsWhenDropGone(dispensador->creamPull.DropsWithCreamFalling())) {
    dispensador->Detener();
    StartRoutine(GameOver());
  }
}

void GameManager::NextCake(const engine::Sprite& interior, engine::Color colorInterior,
                           const engine::Sprite& exterior, engine::Color colorExterior) {
  if (showNext) presenter->NextCake(interior, colorInterior, exterior, colorExterior);
}
