// The run's score on the playing screen, "00000", rolling up to each new score.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"
#include "presentation/count_up.h"

class ScoreCounter : public engine::Behaviour {
 public:
  engine::RichTextLabel* scoreText = nullptr;
  float countUpSeconds = 0;  // designer: how long a change rolls; 0 jumps

  void ActualizarContador(int score);
  void ShowAtOnce(int score);  // a run's starting score does not roll
  void Update() override;

 private:
  void Show(int score);
  CountUp roll_;
};
