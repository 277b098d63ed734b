// Anchored layout rectangle of a widget, in canvas units with y up (as the design tools use).
//
// The anchors pick a region of the parent's rectangle (0..1 each way); the widget's size is that
// region plus `sizeDelta`; `anchoredPosition` moves its pivot away from the anchors' pivot point.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  // Ignores the parent and covers the whole window in the canvas's reference shape (see
  // Canvas::WindowCover): for backgrounds, which must leave no gap beside the frame.
  bool coversWindow = false;
  // With coversWindow: keeps the frame's scale (the height of the window) instead of growing to
  // the window's width, and is drawn again side by side, mirrored in turn, over the rest of a
  // wide window (see Canvas::WindowTile): a backdrop whose props keep their size in landscape.
  bool tilesAcross = false;

  // This widget's rectangle for a given parent rectangle (both in canvas units, y up), scaled
  // about the pivot by the object's local scale.
  Rect Layout(const Rect& parent) const;

  // Anchors both corners to the same point and sets size and position: the common case.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Stretches over the whole parent, inset by `margin` on every side.
  void Stretch(float margin = 0);
};

}  // namespace engine
