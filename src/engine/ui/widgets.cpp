#include "engine/ui/widgets.h"

#include "engine/core/scene.h"

namespace engine {

void Button::Click() {
  if (!interactable) return;
  // Index loop: an action may add listeners (they run from the next click on).
  const std::size_t count = onClick.size();
  for (std::size_t i = 0; i < count; ++i) onClick[i]();
}

void TextLabel::OnAttach() { scene().Registry<TextLabel>().push_back(this); }
void TextLabel::OnDetach() { scene().Unregister(this); }

}  // namespace engine
