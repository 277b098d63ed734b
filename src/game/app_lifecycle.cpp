#include "game/app_lifecycle.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

void AppLifecycle::Awake() {
  focusLost_ = engine::Subscription(application().focusLost, [this] { OnFocusLost(); });
  background_ = engine::Subscription(application().enteredBackground, [this] { OnBackground(); });
}

void AppLifecycle::OnFocusLost() {
  GameManager* gm = GameManager::instance();
  if (gm && gm->estadoJuego == GameManager::estado::ARCADE) gm->Pausa();
}

void AppLifecycle::OnBackground() {
  OnFocusLost();
  if (GameManager* gm = GameManager::instance()) gm->SaveData();
}
