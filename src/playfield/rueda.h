// Turns the belt wheels while anything rides the belt.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class PlayfieldRun;

class Rueda : public engine::Behaviour {
 public:
  explicit Rueda(const PlayfieldRun& run) : run_(run) {}

  float velocidad = 180;  // degrees per second
  std::vector<engine::GameObject*> ruedas;

  void Update() override;

 private:
  const PlayfieldRun& run_;
};
