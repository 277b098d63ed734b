/*
 * Keeps a popup's backdrop in step with its sliding panel and closes the topmost open popup on
 * request. Popups enter the scene's registry when attached, and CloseTopmostModal searches it from
 * the newest back. Update derives the backdrop's visibility, press blocking and alpha from the
 * panel's state.
 */
#include "engine/ui/modal_panel.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/widgets.h"

namespace engine {

void ModalPanel::OnAttach() { scene().Registry<ModalPanel>().push_back(this); }
void ModalPanel::OnDetach() { scene().Unregister(this); }

bool ModalPanel::open() const {
  return gameObject().activeInHierarchy() && panel->gameObject().activeInHierarchy() &&
         panel->shown();
}

void ModalPanel::Awake() {
  ENGINE_CHECK(panel && backdrop, "the scene assembly gives a modal panel its panel and backdrop");
  backdropAlpha_ = backdrop->color.a;
  backdrop->enabled = false;
}

void ModalPanel::Update() {
  // Sliding out counts as on screen, so the backdrop can fade; open() is already false then, and
  // presses pass through.
  const bool onScreen =
      panel->gameObject().activeInHierarchy() && (panel->shown() || panel->moving());
  backdrop->enabled = onScreen;
  backdrop->raycastTarget = open();
  backdrop->color.a = backdropAlpha_ * panel->progress();
}

bool CloseTopmostModal(Scene& scene) {
  std::vector<ModalPanel*>& popups = scene.Registry<ModalPanel>();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    // An open popup needs close to be set, as calling an empty std::function throws.
    if (!(*it)->open()) continue;
    (*it)->close();
    return true;
  }
  return false;
}

}  // namespace engine
