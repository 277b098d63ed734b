#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Canvas::OnAttach() { scene().Registry<Canvas>().push_back(this); }
void Canvas::OnDetach() { scene().Unregister(this); }

// The search begins at the widget's own object, so a canvas finds itself and the nearest one above
// wins.
Canvas* Canvas::Of(const Component& widget) {
  for (Transform* t = &widget.transform(); t; t = t->parent()) {
    if (auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

// Finds the nearest ancestor that has a canvas or a RectTransform, and recurses in the second
// case, so the parent's rectangle is complete before this widget is laid out in it.
Rect Canvas::CanvasRect(const RectTransform& widget, Vec2 screen) {
  GameObject& object = widget.gameObject();
  if (auto* canvas = object.GetComponent<Canvas>()) return canvas->Bounds(screen);
  // As in the widget walk: the canvas root needs no RectTransform, and an object without one
  // passes its parent's rectangle through.
  Rect base;
  for (Transform* t = object.transform().parent(); t; t = t->parent()) {
    if (auto* canvas = t->gameObject().GetComponent<Canvas>()) {
      base = canvas->Bounds(screen);
      break;
    }
    if (auto* rect = t->gameObject().GetComponent<RectTransform>()) {
      base = CanvasRect(*rect, screen);
      break;
    }
  }
  Canvas* canvas = Of(widget);
  return canvas ? canvas->LayoutOf(widget, base, screen) : widget.Layout(base);
}

Rect Canvas::ScreenRect(const RectTransform& widget, Vec2 screen) {
  Rect r = CanvasRect(widget, screen);
  if (Canvas* canvas = Of(widget)) return canvas->ToScreen(r, screen);
  // Without a canvas there is no scale or frame: units count as pixels and y alone is flipped.
  return {r.x, screen.y - (r.y + r.h), r.w, r.h};
}

Rect Canvas::WindowCover(Vec2 screen) const {
  float scale = Scale(screen);
  Vec2 window{screen.x / scale, screen.y / scale};
  // The larger ratio is needed to cover both directions. A 1280 x 1138 screen on the default 640 x
  // 1138 reference has scale 1 and grow max(2, 1) = 2, so the cover is 1280 x 2276 at x -320, y
  // -569.
  float grow = std::max(window.x / referenceWidth, window.y / referenceHeight);
  Vec2 size{referenceWidth * grow, referenceHeight * grow};
  // Canvas x 0 is the frame's left edge, so on a wide screen the window begins at a negative x.
  float left = -Left(screen) / scale;
  return {left + (window.x - size.x) / 2, (window.y - size.y) / 2, size.x, size.y};
}

Rect Canvas::WindowTile(Vec2 screen) const {
  if (Left(screen) <= 0) return WindowCover(screen);  // no room beside the frame
  float scale = Scale(screen);
  Vec2 window{screen.x / scale, screen.y / scale};
  float grow = window.y / referenceHeight;
  Vec2 size{referenceWidth * grow, referenceHeight * grow};
  return {(referenceWidth - size.x) / 2, (window.y - size.y) / 2, size.x, size.y};
}

Rect Canvas::LayoutOf(const RectTransform& widget, const Rect& parent, Vec2 screen) const {
  if (!widget.coversWindow) return widget.Layout(parent);
  return widget.tilesAcross ? WindowTile(screen) : WindowCover(screen);
}

}  // namespace engine
