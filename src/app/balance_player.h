// The player of the balance simulator. It aims at every cake worth filling in turn, as it comes
// towards the nozzle: with probability `skill` it taps at the right moment; otherwise its tap
// comes early or late by a human timing error (normal, kSlipSeconds wide). Between taps the
// finger rests for kFingerRest, so cakes that come close together get the later tap late.
#pragma once

#include <cstdint>
#include <optional>

#include "app/scene_builder.h"
#include "engine/core/random.h"

class BalancePlayer {
 public:
  static constexpr double kSlipSeconds = 0.25;  // standard deviation of a slipped tap
  static constexpr double kFingerRest = 0.15;

  BalancePlayer(const GameScene& game, const DesignerData& data, std::uint64_t seed, float skill);

  // Called before every frame of a run: queues at most one tap into the scene's input.
  void BeforeFrame(engine::Scene& scene);

 private:
  struct Aim {
    const engine::GameObject* cake = nullptr;  // pooled: lives as long as the scene
    double tapAt = 0;                          // scene time of the tap
  };

  std::optional<Aim> NextAim(engine::Scene& scene);
  double LeadTime(const engine::GameObject& cake) const;  // until the perfect tap; < 0: passed
  double TimingError();

  GameScene game_;
  float fallTime_;  // of a drop from the nozzle to a cake's top
  engine::Random random_;
  float skill_;
  std::optional<Aim> aim_;
  const engine::GameObject* lastAimed_ = nullptr;  // until it leaves the belt
  double readyAt_ = 0;
};
