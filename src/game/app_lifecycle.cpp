#include "game/app_lifecycle.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

void AppLifecycle::Awake() {
  focusToken_ = application().focusLost.Add([this] { OnFocusLost(); });
  backgroundToken_ = application().enteredBackground.Add([this] { OnBackground(); });
}

void AppLifecycle::OnDestroy() {
  application().focusLost.Remove(focusToken_);
  application().enteredBackground.Remove(backgroundToken_);
}

void AppLifecycle::OnFocusLost() {
  GameManager* gm = GameManager::instance();
  if (gm && gm->estadoJuego == GameManager::estado::ARCADE) gm->Pausa();
}

void AppLifecycle::OnBackground() {
  OnFocusLost();
  if (GameManager* gm = GameManager::instance()) gm->SaveData();
}
