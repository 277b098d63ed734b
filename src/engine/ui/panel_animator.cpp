/*
 * Slides a panel by moving progress_ towards 0 or 1 and placing the panel along the eased line
 * between its two positions. MoveIn and MoveOut merely change the target, so a slide turned around
 * goes on from where it is.
 */
#include "engine/ui/panel_animator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void PanelAnimator::Awake() {
  rect_ = gameObject().GetComponent<RectTransform>();
  target_ = startShown ? Target::Shown : Target::Hidden;
  progress_ = startShown ? 1.0f : 0.0f;
  Apply();
}

void PanelAnimator::MoveIn() { target_ = Target::Shown; }
void PanelAnimator::MoveOut() { target_ = Target::Hidden; }

void PanelAnimator::Update() {
  float goal = target_ == Target::Shown ? 1.0f : 0.0f;
  // Stopping here at the goal keeps onShown from firing again on later frames; a panel that starts
  // shown does not fire it.
  if (progress_ == goal) return;
  // At a duration of 0.35 a frame of 0.035 s moves 0.1 of the way; a duration of 0 arrives in one
  // update.
  float step = duration > 0 ? scene().time().deltaTime / duration : 1.0f;
  progress_ =
      goal > progress_ ? std::min(goal, progress_ + step) : std::max(goal, progress_ - step);
  Apply();
  if (progress_ == 1.0f && target_ == Target::Shown) {
    for (const auto& event : onShown) event();
  }
}

void PanelAnimator::Apply() {
  if (!rect_) return;
  float t = Ease(easing, progress_);
  rect_->anchoredPosition = hiddenPosition + (shownPosition - hiddenPosition) * t;
}

}  // namespace engine
