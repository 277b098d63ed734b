// Shows a switch's state on its button at a glance: one icon while on, another while off, and
// an on/off track whose knob sits right and lit while on, left and dimmed while off.
#pragma once

#include <functional>

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class SwitchIcon : public engine::Behaviour {
 public:
  engine::Image* image = nullptr;
  engine::Sprite on;
  engine::Sprite off;
  engine::Image* track = nullptr;
  engine::Color trackOn;
  engine::Color trackOff;
  engine::RectTransform* knob = nullptr;
  engine::Image* knobImage = nullptr;
  engine::Vec2 knobOn;  // the knob's place on the track
  engine::Vec2 knobOff;
  engine::Color knobOnColour;  // off, the knob is white

  std::function<bool()> isOff;

  void Update() override;

 private:
  int shown_ = -1;  // which state is up: 0 on, 1 off, -1 none yet
};
