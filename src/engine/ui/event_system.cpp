#include "engine/ui/event_system.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/widget_walk.h"
#include "engine/ui/widgets.h"

namespace engine::ui {
namespace {

struct Hit {
  GameObject* widget;
  Rect rect;
};

// Reused between presses, so a press allocates nothing once warmed up.
struct PointerState {
  std::vector<Hit> targets;
};

bool IsRaycastTarget(const GameObject& object) {
  auto* image = object.GetComponent<Image>();
  if (image && image->enabled && image->raycastTarget) return true;
  auto* label = object.GetComponent<TextLabel>();
  return label && label->enabled && label->raycastTarget;
}

Button* ButtonOf(GameObject& widget) {
  for (Transform* t = &widget.transform(); t; t = t->parent()) {
    if (auto* button = t->gameObject().GetComponent<Button>()) return button;
  }
  return nullptr;
}

}  // namespace

void DispatchPointer(Scene& scene) {
  Input& input = scene.input();
  if (!input.GetMouseButtonDown()) return;
  PointerState& state = scene.Service<PointerState>();
  state.targets.clear();
  auto collect = [&](GameObject& widget, const Rect& rect, float) {
    if (IsRaycastTarget(widget)) state.targets.push_back({&widget, rect});
  };
  WalkWidgets(scene, scene.application().screenSize, collect);

  Vec2 pointer = input.mousePosition();
  // Last drawn is on top.
  for (auto it = state.targets.rbegin(); it != state.targets.rend(); ++it) {
    if (!it->rect.Contains(pointer)) continue;
    input.SetPointerOverWidget(true);
    if (Button* button = ButtonOf(*it->widget)) button->Click();
    return;
  }
}

}  // namespace engine::ui
