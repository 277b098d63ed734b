// The run's score on the playing screen, "00000".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class ScoreCounter : public engine::Behaviour {
 public:
  engine::RichTextLabel* scoreText = nullptr;

  void ActualizarContador(int score);
};
