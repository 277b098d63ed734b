// What the player feels: a short vibration on a fill, a longer one when a run ends, while the
// vibration switch is on.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/platform/haptics.h"

class PlayerSettings;

class HapticFeedback : public engine::Behaviour {
 public:
  PlayerSettings* settings = nullptr;  // set by the scene assembly
  engine::Vibration fill;              // designer data
  engine::Vibration runEnd;

  void Fill() { Play(fill); }
  void RunEnd() { Play(runEnd); }

 private:
  void Play(const engine::Vibration& v);
};
