// The tap controller: while `comenzar` is set, a press on the play area (not on a button) asks
// the game controller for one shot.
#pragma once

#include "engine/core/behaviour.h"

class PlayfieldRun;

class Controlador : public engine::Behaviour {
 public:
  explicit Controlador(PlayfieldRun& run) : run_(run) {}

  bool comenzar = false;  // taps are accepted; also gates the run count-down

  void Update() override;

 private:
  PlayfieldRun& run_;
};
