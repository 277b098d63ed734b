// Root of a widget tree. Lays its widgets out in a portrait frame of the reference width, scaled
// to the screen width and as tall as the screen makes it; on a screen wider than the reference
// shape the frame keeps the reference height instead and is centred. Widgets draw in tree
// order, later siblings on top.
#pragma once

#include <cmath>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
 public:
  float referenceWidth = 640;
  float referenceHeight = 1138;  // the shortest frame: the reference width at 9:16
  int sortOrder = 0;             // canvases draw in this order, above the world

  // Screen pixels per canvas unit. A screen within a pixel of the reference shape, as the world
  // camera rounds it, still counts as tall.
  float Scale(Vec2 screen) const {
    float byWidth = screen.x / referenceWidth;
    return std::ceil(screen.y / byWidth) >= referenceHeight ? byWidth : screen.y / referenceHeight;
  }
  // The canvas rectangle in canvas units (y up, origin bottom left).
  Rect Bounds(Vec2 screen) const { return {0, 0, referenceWidth, screen.y / Scale(screen)}; }
  // Screen pixels from the left edge of the window to the frame's.
  float Left(Vec2 screen) const { return (screen.x - referenceWidth * Scale(screen)) / 2; }
  // The smallest rectangle of the reference shape that covers the whole window, centred on it,
  // in canvas units: where a background drawn for the frame keeps its shape and leaves no gap.
  Rect WindowCover(Vec2 screen) const;
  // The rectangle of the reference shape as tall as the window, centred on the frame: the tile
  // in the middle of a backdrop repeated across a wide window. On a window at least as tall as
  // the frame's shape it is wider than the window and covers it as WindowCover does.
  Rect WindowTile(Vec2 screen) const;
  // Where a widget lies for a given parent rectangle, in canvas units.
  Rect LayoutOf(const RectTransform& widget, const Rect& parent, Vec2 screen) const;

  // Screen pixels (y down) of a widget of this canvas; the widget must lie under it.
  static Rect ScreenRect(const RectTransform& widget, Vec2 screen);
  // Canvas-unit rectangle (y up) of a widget, composed through its parents.
  static Rect CanvasRect(const RectTransform& widget, Vec2 screen);
  static Canvas* Of(const Component& widget);
  // Canvas units (y up) to screen pixels (y down).
  Rect ToScreen(const Rect& canvasRect, Vec2 screen) const {
    float scale = Scale(screen);
    return {Left(screen) + canvasRect.x * scale, screen.y - (canvasRect.y + canvasRect.h) * scale,
            canvasRect.w * scale, canvasRect.h * scale};
  }

 private:
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace engine
