// The pointer and the back button as game code reads them: a snapshot taken at the frame start.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Input {
 public:
  // Backend side: events queue up between frames.
  void QueuePointerDown(Vec2 screenPosition);
  void QueuePointerMove(Vec2 screenPosition);
  void QueueCancel();

  // Scene side: latches the queued events into this frame's snapshot.
  void BeginFrame();

  // Game side.
  bool GetMouseButtonDown() const { return pointerDown_; }  // primary button or touch, this frame
  Vec2 mousePosition() const { return pointer_; }            // screen pixels, y down
  bool GetButtonDown(std::string_view button) const;         // "Cancel": Escape or back key

  // Set by the UI step: the pointer of this frame's press lies over a widget.
  bool IsPointerOverWidget() const { return overWidget_; }
  void SetPointerOverWidget(bool over) { overWidget_ = over; }

 private:
  bool queuedDown_ = false;
  bool queuedCancel_ = false;
  Vec2 queuedPointer_;
  bool pointerDown_ = false;
  bool cancel_ = false;
  bool overWidget_ = false;
  Vec2 pointer_;
};

}  // namespace engine
