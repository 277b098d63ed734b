// Root of a widget tree. Lays its widgets out for a reference width (scaled to the screen width)
// and the height that gives; widgets draw in tree order, later siblings on top.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
 public:
  float referenceWidth = 640;
  int sortOrder = 0;  // canvases draw in this order, above the world

  float Scale(Vec2 screen) const { return screen.x / referenceWidth; }
  // The canvas rectangle in canvas units (y up, origin bottom left).
  Rect Bounds(Vec2 screen) const { return {0, 0, referenceWidth, screen.y / Scale(screen)}; }

  // Screen pixels (y down) of a widget of this canvas; the widget must lie under it.
  static Rect ScreenRect(const RectTransform& widget, Vec2 screen);
  // Canvas-unit rectangle (y up) of a widget, composed through its parents.
  static Rect CanvasRect(const RectTransform& widget, Vec2 screen);
  static Canvas* Of(const Component& widget);
  // Canvas units (y up) to screen pixels (y down).
  static Rect ToScreen(const Rect& canvasRect, float scale, Vec2 screen) {
    return {canvasRect.x * scale, screen.y - (canvasRect.y + canvasRect.h) * scale,
            canvasRect.w * scale, canvasRect.h * scale};
  }

 private:
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace engine
