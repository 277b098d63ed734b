// Fits a panel into the part of the screen the device declares safe (clear of notches, rounded
// corners and system bars). A resized window counts as a new screen; a safe area that changes on
// the same screen is fitted again too.
#pragma once

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/ui/rect_transform.h"

class SafeArea : public engine::Behaviour {
 public:
  engine::Rect LastSafeArea;  // pixels, origin at the bottom left of the screen

  void Awake() override;
  void Start() override { Refresh(); }
  void Update() override;

  void Refresh();
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(engine::Rect r);

 private:
  engine::RectTransform* Panel = nullptr;
  engine::Vec2 appliedFor_;
};
