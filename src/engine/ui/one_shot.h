// An effect that appears, plays its animation once and hides again: a pop, a puff, a flash.
// Activating its object plays it; Play() also restarts one that is still showing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/animator.h"

namespace engine {

class OneShot : public Behaviour {
 public:
  static constexpr const char* kTrigger = "show";  // the clip it plays

  Animator* animator = nullptr;

  void Play();

  void OnEnable() override { animator->SetTrigger(kTrigger); }
  void Update() override;
};

}  // namespace engine
