// Scrolling lists: a viewport widget showing part of a taller content area, moved by dragging,
// the mouse wheel or a scrollbar, and a helper that stacks a list's entries.
#pragma once

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/core/component.h"

namespace engine {

class RectTransform;

// A vertical bar: `value` 0..1, 1 = top. Places its optional handle inside its own rectangle.
class Scrollbar : public Component {
 public:
  float value = 1;
  float size = 0.2f;                // the handle's share of the bar's height, 0..1
  RectTransform* handle = nullptr;  // a child of the bar

  // Anchors the handle for `value` and `size`; a ScrollRect calls it whenever it syncs.
  void UpdateHandle();
};

// Sits on the viewport widget. `content` is a child of the viewport anchored at its top (as
// StackChildren leaves it); its anchoredPosition.y is the scroll offset in canvas units, 0 = the
// top, and its height is whatever its owner sets.
//
// Presses: a press on the viewport or anything in it (the viewport itself counts as a raycast
// target) that moves more than `dragThreshold` pixels becomes a drag and moves the content with
// the pointer; on release it coasts on if `inertia`. A button inside the viewport clicks on the
// release instead of the press, and only if the press never became a drag (see event_system.h).
// The wheel over the viewport moves `wheelStep` canvas units a line. Children of the viewport
// are drawn and hit only inside it. The offset is clamped to the content's overflow, so content
// that fits does not move.
//
// Scrollbar rule: each Update first takes a scrollbar value different from the one it last
// wrote (someone set it: the content jumps there and stops coasting), then clamps the offset
// and writes the value back. So `verticalScrollbar->value = 1` shows the top from the
// ScrollRect's next Update on; writing content->anchoredPosition.y directly works too.
class ScrollRect : public Behaviour {
 public:
  RectTransform* content = nullptr;
  Scrollbar* verticalScrollbar = nullptr;  // optional
  float wheelStep = 60;                    // canvas units per wheel line
  float dragThreshold = 10;                // screen pixels a press moves before it drags
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the coasting speed left after a second

  float offset() const;     // canvas units down from the top
  float maxOffset() const;  // how far the content overflows the viewport, 0 if it fits
  bool pressed() const { return pressed_; }
  bool dragging() const { return dragging_; }

  void Update() override;
  void OnDisable() override;

  // Pointer hooks, called by the event system's step. Down / Up (or Cancel) pair per press.
  void PointerDown(Vec2 screen);
  void PointerHeld(Vec2 screen);  // every frame the press lasts, and on its release frame
  bool PointerUp();               // true: it stayed a tap
  void PointerCancel();           // the release was lost (focus went away)
  void Wheel(float lines);

 private:
  void OnAttach() override;
  void OnDetach() override;
  void SetOffset(float offset);
  float CanvasScale() const;
  void SyncScrollbar();

  bool pressed_ = false;
  bool dragging_ = false;
  Vec2 pressPointer_;
  float dragStartOffset_ = 0;
  float velocity_ = 0;      // canvas units a second, + down the list
  float lastBarValue_ = 1;  // the content starts at the top
};

// Lays out every active child of `content` that has a RectTransform from the top down,
// `itemHeight` tall, full width, `spacing` apart; anchors the content full width along its
// parent's top (keeping the scroll offset) and sets its height to fit them. Call it after adding
// or removing entries (children waiting for destruction are skipped).
void StackChildren(RectTransform& content, float itemHeight, float spacing);

}  // namespace engine
