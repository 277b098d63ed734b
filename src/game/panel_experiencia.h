// The experience bar: fills from one amount of experience points to another at a set speed.
// Nothing in the game starts it yet; the player level is not shown anywhere.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class PanelExperincia : public engine::Behaviour {
 public:
  engine::Image* m_barraExperiencia = nullptr;
  float velocidad = 40;  // experience points per second

  // Both in experience points (0 to 100 fill the bar); may overshoot by one frame's step.
  engine::Routine MostrarExperiencia(float puntosDeExperiencia, float puntosNuevos);
};
