// The floating label with the points of the latest scoring event, rising from where they were
// scored. The behaviour sits on an anchor in the world; the label animates about it.
#pragma once

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/render/color.h"
#include "engine/ui/animator.h"
#include "engine/ui/widgets.h"

class Points : public engine::Behaviour {
 public:
  static constexpr const char* mostrar = "showPoints";

  engine::TextLabel* texto = nullptr;
  engine::Animator* anim = nullptr;
  engine::Color reward;   // points won
  engine::Color penalty;  // points lost: a warning, never the reward's colour

  void MostrarPuntos(int puntos);
  void MostrarPuntosEn(int puntos, engine::Vec2 donde);  // from a place in the world
};
