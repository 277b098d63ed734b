#include "engine/ui/widgets.h"

#include "engine/core/scene.h"

namespace engine {

void Button::Click() {
  if (!interactable) return;
  // Index loop: an action may add listeners (they run from the next click on). A copy is called,
  // since adding may move the running action along with the vector.
  const std::size_t count = onClick.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto action = onClick[i];
    action();
  }
}

void TextLabel::OnAttach() { scene().Registry<TextLabel>().push_back(this); }
void TextLabel::OnDetach() { scene().Unregister(this); }

}  // namespace engine
