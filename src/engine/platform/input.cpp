#include "engine/platform/input.h"

namespace engine {

void Input::QueuePointerDown(Vec2 screenPosition) {
  queuedDown_ = true;
  queuedHeld_ = true;
  queuedPointer_ = screenPosition;
}

// A press keeps its own position for the frame it lands in, so a tap hits where it began.
void Input::QueuePointerUp(Vec2 screenPosition) {
  queuedUp_ = true;
  queuedHeld_ = false;
  if (!queuedDown_) queuedPointer_ = screenPosition;
}

void Input::QueuePointerMove(Vec2 screenPosition) {
  if (!queuedDown_) queuedPointer_ = screenPosition;
}

void Input::QueueScroll(float lines) { queuedScroll_ += lines; }

void Input::QueueCancel() { queuedCancel_ = true; }

void Input::BeginFrame() {
  pointerDown_ = queuedDown_;
  pointerUp_ = queuedUp_;
  held_ = queuedHeld_;
  cancel_ = queuedCancel_;
  scroll_ = queuedScroll_;
  // A touch may land far from the last one: that jump is no movement.
  delta_ = pointerDown_ ? Vec2{} : queuedPointer_ - pointer_;
  pointer_ = queuedPointer_;
  overWidget_ = false;
  queuedDown_ = false;
  queuedUp_ = false;
  queuedCancel_ = false;
  queuedScroll_ = 0;
}

bool Input::GetButtonDown(InputButton button) const {
  return button == InputButton::Cancel && cancel_;
}

}  // namespace engine
