#include "engine/platform/input.h"

namespace engine {

void Input::QueuePointerDown(Vec2 screenPosition) {
  queuedDown_ = true;
  queuedPointer_ = screenPosition;
}

void Input::QueuePointerMove(Vec2 screenPosition) {
  if (!queuedDown_) queuedPointer_ = screenPosition;
}

void Input::QueueCancel() { queuedCancel_ = true; }

void Input::BeginFrame() {
  pointerDown_ = queuedDown_;
  cancel_ = queuedCancel_;
  pointer_ = queuedPointer_;
  overWidget_ = false;
  queuedDown_ = false;
  queuedCancel_ = false;
}

bool Input::GetButtonDown(std::string_view button) const { return button == "Cancel" && cancel_; }

}  // namespace engine
