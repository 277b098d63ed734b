// Where cakes leave the belt; it sits at the exit end for the current direction.
#pragma once

#include "engine/core/behaviour.h"

class CakeCollector : public engine::Behaviour {
 public:
  static constexpr float kExitX = 4.434f;

  void Cambiar();
};
