// Slides a panel into view (MoveIn) and out of it (MoveOut) between two anchored positions.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/ui/easing.h"

namespace engine {

class RectTransform;

class PanelAnimator : public Behaviour {
 public:
  Vec2 shownPosition;
  Vec2 hiddenPosition{0, 1400};
  float duration = 0.35f;            // seconds for a full slide
  Easing easing = Easing::OutCubic;  // the way back runs the same curve backwards
  bool startShown = false;
  // Designer events: called once each time a move in has fully arrived.
  std::vector<std::function<void()>> onShown;

  // move in / move out pair; either may be called mid-slide and turns it around.
  void MoveIn();
  void MoveOut();

  bool shown() const { return target_ == Target::Shown; }
  bool moving() const { return progress_ != (target_ == Target::Shown ? 1.0f : 0.0f); }
  float progress() const { return progress_; }  // 0 hidden, 1 shown

  void Awake() override;
  void Update() override;

 private:
  enum class Target { Shown, Hidden };
  void Apply();
  Target target_ = Target::Hidden;
  float progress_ = 0;  // 0 hidden, 1 shown
  RectTransform* rect_ = nullptr;
};

}  // namespace engine
