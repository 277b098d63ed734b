// Cakes still to fill, "000", shown on the dispenser's own display in the world.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class GoalCounter : public engine::Behaviour {
 public:
  engine::TextLabel* texto = nullptr;

  void ActualizarGoal(int i);
};
