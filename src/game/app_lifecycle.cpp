#include "game/app_lifecycle.h"

#include "game/game_manager.h"

void AppLifecycle::Awake() {
  focusLost_ = engine::Subscription(application().focusLost, [this] { OnFocusLost(); });
  background_ = engine::Subscription(application().enteredBackground, [this] { OnBackground(); });
}

// A phone may end an app that has lost the screen: a save still being written is waited for.
void AppLifecycle::OnFocusLost() {
  if (game_.estadoJuego == GameManager::estado::ARCADE) game_.Pausa();
  game_.WaitForSaves();
}

void AppLifecycle::OnBackground() {
  OnFocusLost();
  game_.SaveData();
  game_.WaitForSaves();
}
