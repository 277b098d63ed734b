// The floating label with the points of the latest scoring event.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/animator.h"
#include "engine/ui/widgets.h"

class Points : public engine::Behaviour {
 public:
  static constexpr const char* mostrar = "showPoints";

  engine::TextLabel* texto = nullptr;
  engine::Animator* anim = nullptr;

  void MostrarPuntos(int puntos);
};
