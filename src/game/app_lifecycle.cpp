#include "game/app_lifecycle.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

void AppLifecycle::Awake() {
  focusLost_ = engine::Subscription(application().focusLost, [this] { OnFocusLost(); });
  background_ = engine::Subscription(application().enteredBackground, [this] { OnBackground(); });
}

// A phone may end an app that has lost the screen: a save still being written is waited for.
void AppLifecycle::OnFocusLost() {
  GameManager* gm = GameManager::instance();
  if (!gm) return;
  if (gm->estadoJuego == GameManager::estado::ARCADE) gm->Pausa();
  gm->WaitForSaves();
}

void AppLifecycle::OnBackground() {
  OnFocusLost();
  if (GameManager* gm = GameManager::instance()) {
    gm->SaveData();
    gm->WaitForSaves();
  }
}
