#include "engine/ui/event_system.h"

#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/scroll.h"
#include "engine/ui/widget_walk.h"
#include "engine/ui/widgets.h"

namespace engine::ui {
namespace {

struct Hit {
  GameObject* widget;
  Rect rect;
  // A copy, because the walk's clip pointer refers to a rectangle that is gone once the walk
  // returns.
  std::optional<Rect> clip;
};

// Reused between presses, so a press allocates nothing once warmed up.
struct PointerState {
  std::vector<Hit> targets;
};

bool IsRaycastTarget(const Widget& widget) {
  if (widget.image && widget.image->enabled && widget.image->raycastTarget) return true;
  if (widget.label && widget.label->enabled && widget.label->raycastTarget) return true;
  // A list takes presses in the gaps between its entries too.
  return widget.scroll != nullptr;
}

// The nearest match wins, starting with the widget's own object, so a press on a button's label
// reaches the button.
template <class T>
T* InSelfOrAncestor(GameObject& widget) {
  for (Transform* t = &widget.transform(); t; t = t->parent()) {
    if (auto* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

// The topmost raycast target under the pointer: the last drawn wins.
GameObject* TopmostAt(Scene& scene, Vec2 pointer) {
  PointerState& state = scene.Service<PointerState>();
  state.targets.clear();
  auto collect = [&](const Widget& widget, const Rect& rect, const Rect* clip, float) {
    if (!IsRaycastTarget(widget)) return;
    state.targets.push_back(
        {widget.object, rect, clip ? std::optional<Rect>(*clip) : std::nullopt});
  };
  WalkWidgets(scene, scene.application().screenSize, collect);
  for (auto it = state.targets.rbegin(); it != state.targets.rend(); ++it) {
    if (it->rect.Contains(pointer) && (!it->clip || it->clip->Contains(pointer))) {
      return it->widget;
    }
  }
  return nullptr;
}

void Press(Input& input, GameObject& widget) {
  input.SetPointerOverWidget(true);
  // The list is looked for first: a button inside one must not click yet, since the press may
  // become a drag.
  if (auto* list = InSelfOrAncestor<ScrollRect>(widget)) {
    list->PointerDown(input.mousePosition());
  } else if (Button* button = InSelfOrAncestor<Button>(widget)) {
    button->Click();
  }
}

// One pointer, so at most one list holds a press.
ScrollRect* PressedList(Scene& scene) {
  for (ScrollRect* list : scene.Registry<ScrollRect>()) {
    if (list->pressed() && list->gameObject().activeInHierarchy()) return list;
  }
  return nullptr;
}

void FollowPress(Scene& scene, ScrollRect& list) {
  Input& input = scene.input();
  // Neither held nor released in this frame means the release was missed, so the press ends
  // without a click.
  if (!input.GetMouseButton() && !input.GetMouseButtonUp()) {
    list.PointerCancel();
    return;
  }
  // The release position is fed in before PointerUp, so a last jump beyond the threshold still
  // counts as a drag and not as a tap.
  list.PointerHeld(input.mousePosition());
  // PointerUp runs only on the release frame, as it ends the press; it returns true for a tap.
  if (!input.GetMouseButtonUp() || !list.PointerUp()) return;
  GameObject* widget = TopmostAt(scene, input.mousePosition());
  if (!widget || InSelfOrAncestor<ScrollRect>(*widget) != &list) return;
  if (Button* button = InSelfOrAncestor<Button>(*widget)) button->Click();
}

}  // namespace

void DispatchPointer(Scene& scene) {
  Input& input = scene.input();
  Vec2 pointer = input.mousePosition();
  if (input.GetMouseButtonDown()) {
    if (ScrollRect* stale = PressedList(scene)) stale->PointerCancel();  // its release was lost
    if (GameObject* widget = TopmostAt(scene, pointer)) Press(input, *widget);
  }
  // The wheel needs no press: the pointer is looked up afresh, and the nearest list around the
  // widget found there scrolls.
  if (input.mouseScrollDelta() != 0) {
    GameObject* widget = TopmostAt(scene, pointer);
    if (auto* list = widget ? InSelfOrAncestor<ScrollRect>(*widget) : nullptr) {
      list->Wheel(input.mouseScrollDelta());
    }
  }
  // Comes after the press handling, so a press and release within one frame are both seen and a
  // quick tap on a list entry still clicks.
  if (ScrollRect* list = PressedList(scene)) FollowPress(scene, *list);
}

}  // namespace engine::ui
