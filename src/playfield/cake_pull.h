// The cake pool, whose own position is the belt's entry point.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class CakePull : public engine::Behaviour {
 public:
  static constexpr float kEntryX = 4.7f;  // the entry end, on the side the belt comes from

  std::vector<engine::GameObject*> cakeList;

  void CleanCakes();  // takes every cake back
  void Cambiar();     // moves the entry point to the side the current direction comes from
};
