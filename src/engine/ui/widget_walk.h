// Walks the widget trees of every canvas in draw order (canvas sort order, then depth first),
// visiting each active object with a layout rectangle together with its screen rectangle and
// the clip it shows through: the screen rectangle of the scroll viewports around it, or null
// outside any. Which widgets it visits, in what order, is kept from walk to walk while the scene's
// tree stays the same; their rectangles are laid out anew on every walk.
#pragma once

#include "engine/base/math.h"

namespace engine {
class Scene;
class GameObject;
class Canvas;
class Image;
class Button;
class TextLabel;
class ScrollRect;
}  // namespace engine

namespace engine::ui {

// A widget as the walk hands it over: its object and the parts visitors ask for, looked up once
// with the order rather than on every walk. Each part is null when the object has none.
struct Widget {
  GameObject* object;
  Image* image;
  Button* button;
  TextLabel* label;
  ScrollRect* scroll;
  Button* owner;     // its own button or the nearest one around it: a disabled button's parts fade
  bool tilesAcross;  // drawn again side by side over a wide window (RectTransform::tilesAcross)
};

using WidgetVisitor = void (*)(void* context, const Widget& widget, const Rect& screenRect,
                               const Rect* clip, float canvasScale);
void WalkWidgets(Scene& scene, Vec2 screen, WidgetVisitor visit, void* context);
// The same over every widget, those of inactive objects too, laid out as if they were active:
// what the screens not shown yet would draw. The order is made for this walk alone.
void WalkAllWidgets(Scene& scene, Vec2 screen, WidgetVisitor visit, void* context);

template <class F>
void WalkWidgets(Scene& scene, Vec2 screen, F& f) {
  WalkWidgets(
      scene, screen,
      [](void* c, const Widget& w, const Rect& r, const Rect* clip, float s) {
        (*static_cast<F*>(c))(w, r, clip, s);
      },
      &f);
}

template <class F>
void WalkAllWidgets(Scene& scene, Vec2 screen, F& f) {
  WalkAllWidgets(
      scene, screen,
      [](void* c, const Widget& w, const Rect& r, const Rect* clip, float s) {
        (*static_cast<F*>(c))(w, r, clip, s);
      },
      &f);
}

}  // namespace engine::ui
