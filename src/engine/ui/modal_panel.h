// A popup that holds the screen while it is open: a dimmed backdrop behind its sliding panel
// takes every press meant for the widgets beneath, and the back button closes the topmost open
// popup before it does anything else, as phones do.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace engine {

class Image;
class PanelAnimator;
class Scene;

// Sits on the popup's root, a full-screen object holding the backdrop and then the panel.
class ModalPanel : public Behaviour {
 public:
  PanelAnimator* panel = nullptr;
  Image* backdrop = nullptr;    // full screen, drawn before the panel
  std::function<void()> close;  // what the panel's own close button does

  // In view, or on its way in, on an active panel.
  bool open() const;

  void Awake() override;
  void Update() override;  // the backdrop fades with the slide and holds presses while open

 private:
  void OnAttach() override;
  void OnDetach() override;
  float backdropAlpha_ = 0;
};

// Closes the open popup built last (the one drawn on top); false when none is open.
bool CloseTopmostModal(Scene& scene);

}  // namespace engine
