/*
 * Turns the widget tree into rectangles, in canvas units and in screen pixels. CanvasRect climbs
 * from one widget to its canvas and composes the layout on the way back, while WalkWidgets goes
 * down from the root canvases and hands a visitor the screen rectangle, clip and scale of the
 * active objects. Both go through LayoutOf, so a single lookup and a full walk treat
 * window-covering widgets alike. The walk sorts the scene's canvas registry in place, and visits
 * parents before their children.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/ui/widget_walk.h"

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

Rect Canvas::LayoutOf(const RectTransform& widget, const Rect& parent, Vec2 screen) const {
  return widget.coversWindow ? WindowCover(screen) : widget.Layout(parent);
}

namespace ui {
namespace {

void Walk(GameObject& object, const Rect& parentCanvasRect, const Rect* clip, const Canvas& canvas,
          Vec2 screen, WidgetVisitor visit, void* context) {
  // Returning before the children are reached hides the whole subtree.
  if (!object.activeInHierarchy()) return;
  auto* rect = object.GetComponent<RectTransform>();
  Rect canvasRect = parentCanvasRect;
  // An object holding a canvas keeps the rectangle handed down, even if it also has a
  // RectTransform.
  if (rect && !object.GetComponent<Canvas>())
    canvasRect = canvas.LayoutOf(*rect, parentCanvasRect, screen);
  Rect screenRect = canvas.ToScreen(canvasRect, screen);
  visit(context, object, screenRect, clip, canvas.Scale(screen));
  // A scroll viewport shows its content only inside itself (and inside any viewport around it).
  Rect viewport;
  // The list itself was visited with the outer clip; the narrower one is for its children. It
  // points at a local of this call, so a visitor that needs it after the walk must copy it.
  if (object.GetComponent<ScrollRect>()) {
    viewport = clip ? clip->Intersection(screenRect) : screenRect;
    clip = &viewport;
  }
  for (Transform* child : object.transform().children()) {
    Walk(child->gameObject(), canvasRect, clip, canvas, screen, visit, context);
  }
}

}  // namespace

void WalkWidgets(Scene& scene, Vec2 screen, WidgetVisitor visit, void* context) {
  std::vector<Canvas*>& canvases = scene.Registry<Canvas>();
  // Few canvases, set at assembly: an insertion sort keeps creation order among equals and
  // allocates nothing.
  for (std::size_t i = 1; i < canvases.size(); ++i) {
    // The strict comparison leaves canvases of equal sortOrder unswapped, which keeps the sort
    // stable.
    for (std::size_t j = i; j > 0 && canvases[j - 1]->sortOrder > canvases[j]->sortOrder; --j) {
      std::swap(canvases[j - 1], canvases[j]);
    }
  }
  for (Canvas* canvas : canvases) {
    GameObject& root = canvas->gameObject();
    if (root.transform().parent()) continue;  // nested canvases draw with their parent
    Walk(root, canvas->Bounds(screen), nullptr, *canvas, screen, visit, context);
  }
}

}  // namespace ui
}  // namespace engine
