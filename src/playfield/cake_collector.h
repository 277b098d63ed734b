// Where cakes leave the belt; it sits at the exit end for the current direction.
#pragma once

#include "engine/core/behaviour.h"

class PlayfieldRun;

class CakeCollector : public engine::Behaviour {
 public:
  static constexpr float kExitX = 4.434f;

  explicit CakeCollector(const PlayfieldRun& run) : run_(run) {}

  void Cambiar();

 private:
  const PlayfieldRun& run_;
};
