// A faint line under the nozzle that shows where the next drop will fall, while taps count.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/sprite_renderer.h"

class Dispensador;
class PlayfieldRun;

class AimGuide : public engine::Behaviour {
 public:
  struct Deps {
    const PlayfieldRun& run;         // shown only while the run is not paused
    const Dispensador& dispensador;  // and while the dispenser takes taps
    engine::SpriteRenderer& line;
  };
  explicit AimGuide(const Deps& deps) : d_(deps) {}

  bool shown = true;  // designer switch
  const engine::SpriteRenderer& line() const { return d_.line; }

  void Update() override;

 private:
  Deps d_;
};
