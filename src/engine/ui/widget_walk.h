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
}  // namespace engine

namespace engine::ui {

using WidgetVisitor = void (*)(void* context, GameObject& widget, const Rect& screenRect,
                               const Rect* clip, float canvasScale);
void WalkWidgets(Scene& scene, Vec2 screen, WidgetVisitor visit, void* context);

template <class F>
void WalkWidgets(Scene& scene, Vec2 screen, F& f) {
  WalkWidgets(
      scene, screen,
      [](void* c, GameObject& w, const Rect& r, const Rect* clip, float s) {
        (*static_cast<F*>(c))(w, r, clip, s);
      },
      &f);
}

}  // namespace engine::ui
