// A faint line under the nozzle that shows where the next drop will fall, while taps count.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/sprite_renderer.h"

class Dispensador;

class AimGuide : public engine::Behaviour {
 public:
  bool shown = true;  // designer switch
  Dispensador* dispensador = nullptr;
  engine::SpriteRenderer* line = nullptr;

  void Update() override;
};
