// What a phone player expects when the game leaves the screen: a run in progress pauses (and
// waits for the player to resume), and going to the background saves the progress; either waits
// for the save file to be written.
#pragma once

#include "engine/base/event.h"
#include "engine/core/behaviour.h"

class GameManager;

class AppLifecycle : public engine::Behaviour {
 public:
  explicit AppLifecycle(GameManager& game) : game_(game) {}

  void Awake() override;

  void OnFocusLost();
  void OnBackground();

 private:
  GameManager& game_;
  engine::Subscription focusLost_;
  engine::Subscription background_;
};
