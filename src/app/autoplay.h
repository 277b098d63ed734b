// The built-in player of --autoplay: presses the buttons a person would and taps when a cake
// worth filling will be under the nozzle as the drop arrives. It aims well but not perfectly.
#pragma once

#include "app/scene_builder.h"
#include "engine/core/random.h"

class Autoplay {
 public:
  // `seed` makes its mistakes repeatable; `skill` is the share of taps aimed without error.
  Autoplay(const GameScene& game, const DesignerData& data, std::uint64_t seed,
           float skill = 0.85f);

  // Called before every frame: queues at most one press into the scene's input.
  void BeforeFrame(engine::Scene& scene);

 private:
  bool PressIfVisible(engine::Scene& scene, const ButtonHandle& button);
  void PlayTheBelt(engine::Scene& scene);

  GameScene game_;
  const DesignerData& data_;
  engine::Random random_;
  float skill_;
  double readyAt_ = 0;  // a person takes a moment before each press
  std::uint64_t lastTarget_ = 0;
};
