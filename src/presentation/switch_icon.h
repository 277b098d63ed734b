// Shows a switch's state on its button: one icon while on, another while off.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"

class SwitchIcon : public engine::Behaviour {
 public:
  engine::Image* image = nullptr;
  engine::Sprite on;
  engine::Sprite off;
  std::function<bool()> isOff;

  void Update() override;

 private:
  int shown_ = -1;  // which icon is up: 0 on, 1 off, -1 none yet
};
