// The pointer and the back button as game code reads them: a snapshot taken at the frame start.
#pragma once

#include <string_view>

#include "engine/base/math.h"

namespace engine {

// The buttons the game asks for by name.
enum class InputButton {
  Cancel,  // Escape, or the phone's back key
};

class Input {
 public:
  // Backend side: events queue up between frames.
  void QueuePointerDown(Vec2 screenPosition);
  void QueuePointerUp(Vec2 screenPosition);
  void QueuePointerMove(Vec2 screenPosition);
  void QueueScroll(float lines);  // wheel lines, + away from the user (up)
  void QueueCancel();

  // Scene side: latches the queued events into this frame's snapshot.
  void BeginFrame();

  // Game side. Primary button or touch; a press and its release may land in the same frame.
  bool GetMouseButtonDown() const { return pointerDown_; }  // pressed this frame
  bool GetMouseButton() const { return held_; }             // held at the end of this frame
  bool GetMouseButtonUp() const { return pointerUp_; }      // released this frame
  Vec2 mousePosition() const { return pointer_; }           // screen pixels, y down
  Vec2 mouseDelta() const { return delta_; }  // moved since last frame; zero on a press frame
  float mouseScrollDelta() const { return scroll_; }  // wheel lines this frame, + up
  bool GetButtonDown(InputButton button) const;       // pressed this frame

  // Set by the UI step: the pointer of this frame's press lies over a widget.
  bool IsPointerOverWidget() const { return overWidget_; }
  void SetPointerOverWidget(bool over) { overWidget_ = over; }

 private:
  bool queuedDown_ = false;
  bool queuedUp_ = false;
  bool queuedHeld_ = false;
  bool queuedCancel_ = false;
  float queuedScroll_ = 0;
  Vec2 queuedPointer_;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool held_ = false;
  bool cancel_ = false;
  bool overWidget_ = false;
  float scroll_ = 0;
  Vec2 pointer_;
  Vec2 delta_;
};

}  // namespace engine
