#include "engine/ui/scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Below this the coasting stops, canvas units a second.
constexpr float kRestSpeed = 1;

}  // namespace

void Scrollbar::UpdateHandle() {
  if (!handle) return;
  float share = std::clamp(size, 0.0f, 1.0f);
  // A size of 0.25 leaves 0.75 of the track to move in: value 1 puts the handle at 0.75 to 1,
  // value 0 at 0 to 0.25.
  float bottom = (1 - share) * std::clamp(value, 0.0f, 1.0f);
  handle->anchorMin = {0, bottom};
  handle->anchorMax = {1, bottom + share};
  handle->anchoredPosition = {0, 0};
  handle->sizeDelta = {0, 0};
}

void ScrollRect::OnAttach() { scene().Registry<ScrollRect>().push_back(this); }
void ScrollRect::OnDetach() { scene().Unregister(this); }

float ScrollRect::offset() const { return content ? content->anchoredPosition.y : 0; }

float ScrollRect::maxOffset() const {
  auto* viewport = gameObject().GetComponent<RectTransform>();
  if (!content || !viewport) return 0;
  Vec2 screen = scene().application().screenSize;
  float overflow = Canvas::CanvasRect(*content, screen).h - Canvas::CanvasRect(*viewport, screen).h;
  // Content shorter than its viewport has nothing to scroll, so the range is 0 and not negative.
  return std::max(0.0f, overflow);
}

// Pointer positions are in screen pixels and offsets in canvas units; this is the factor between
// them, 1 without a canvas.
float ScrollRect::CanvasScale() const {
  Canvas* canvas = Canvas::Of(*this);
  return canvas ? canvas->Scale(scene().application().screenSize) : 1.0f;
}

void ScrollRect::SetOffset(float value) {
  if (content) content->anchoredPosition.y = std::clamp(value, 0.0f, maxOffset());
}

void ScrollRect::SyncScrollbar() {
  if (!verticalScrollbar) return;
  float range = maxOffset();
  verticalScrollbar->value = range > 0 ? 1 - offset() / range : 1;
  auto* viewport = gameObject().GetComponent<RectTransform>();
  if (content && viewport) {
    Vec2 screen = scene().application().screenSize;
    float contentHeight = Canvas::CanvasRect(*content, screen).h;
    float shown = Canvas::CanvasRect(*viewport, screen).h;
    verticalScrollbar->size = contentHeight > shown ? shown / contentHeight : 1;
    // A list that shows all of itself has nothing to scroll: no bar beside it.
    GameObject& bar = verticalScrollbar->gameObject();
    const bool needed = contentHeight > shown + 0.5f;
    if (bar.activeSelf() != needed) bar.SetActive(needed);
  }
  verticalScrollbar->UpdateHandle();
  lastBarValue_ = verticalScrollbar->value;
}

void ScrollRect::Update() {
  if (!content) return;
  // This must come before SyncScrollbar, which would overwrite the moved value with the old
  // offset.
  if (verticalScrollbar && verticalScrollbar->value != lastBarValue_) {
    SetOffset((1 - std::clamp(verticalScrollbar->value, 0.0f, 1.0f)) * maxOffset());
    velocity_ = 0;
    // A drag in progress goes on from here rather than snapping back.
    dragStartOffset_ = offset();
    pressPointer_ = scene().input().mousePosition();
  }
  if (!pressed_ && velocity_ != 0) {
    float dt = scene().time().deltaTime;
    float before = offset();
    SetOffset(before + velocity_ * dt);
    // Raising the rate to the power dt makes the slowdown independent of the frame rate: a rate of
    // 0.25 halves the speed in half a second, whether in one step or many.
    velocity_ *= std::pow(decelerationRate, dt);
    // Stop at an end, or once too slow to see.
    if (offset() == before || std::abs(velocity_) < kRestSpeed) velocity_ = 0;
  }
  SetOffset(offset());  // the content may have shrunk
  SyncScrollbar();
}

void ScrollRect::OnDisable() {
  pressed_ = dragging_ = false;
  velocity_ = 0;
}

void ScrollRect::PointerDown(Vec2 screen) {
  pressed_ = true;
  dragging_ = false;
  pressPointer_ = screen;
  dragStartOffset_ = offset();
  velocity_ = 0;  // a press catches a coasting list
}

void ScrollRect::PointerHeld(Vec2 screen) {
  if (!pressed_) return;
  if (!dragging_) {
    Vec2 moved = screen - pressPointer_;
    // The threshold is in screen pixels and counts movement in both directions; up to it the press
    // is still a tap and the content stays put.
    if (std::hypot(moved.x, moved.y) <= dragThreshold) return;
    dragging_ = true;
  }
  // Screen y runs down, the offset grows as the content moves up.
  float before = offset();
  // Measured from the press and not from the last frame, so clamping at an end adds up no error.
  // At scale 2, moving the pointer up 40 pixels adds 20 to the offset.
  SetOffset(dragStartOffset_ - (screen.y - pressPointer_.y) / CanvasScale());
  // While the pointer rests the average halves each frame, 400 to 200 to 100; a frame of zero
  // length is left out, as it would divide by zero.
  float dt = scene().time().deltaTime;
  // Averaged over recent frames, so a drag that pauses before the release does not fling.
  if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * (offset() - before) / dt;
}

bool ScrollRect::PointerUp() {
  // Has to be read before the flags are cleared below.
  bool tap = pressed_ && !dragging_;
  if (!inertia || !dragging_) velocity_ = 0;
  pressed_ = dragging_ = false;
  return tap;
}

void ScrollRect::PointerCancel() {
  pressed_ = dragging_ = false;
  velocity_ = 0;
}

void ScrollRect::Wheel(float lines) {
  velocity_ = 0;
  // Positive lines move towards the top, and the wheel stops any coasting.
  SetOffset(offset() - lines * wheelStep);
}

void StackChildren(RectTransform& content, float itemHeight, float spacing) {
  float y = 0;
  int count = 0;
  for (Transform* child : content.transform().children()) {
    GameObject& entry = child->gameObject();
    auto* rect = entry.GetComponent<RectTransform>();
    if (!rect || !entry.activeSelf() || entry.destroyed()) continue;
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, -y};
    rect->sizeDelta = {0, itemHeight};
    y += itemHeight + spacing;
    ++count;
  }
  // Along the viewport's top, as wide as the viewport less the content's own inset (which keeps
  // the entries clear of the scroll bar); the scroll offset is left where it is.
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.sizeDelta = {content.sizeDelta.x, count > 0 ? y - spacing : 0};
}

}  // namespace engine
