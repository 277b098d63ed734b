// Turns SDL events into the game's input. Kept apart from the window so tests can feed it
// synthetic events.
#pragma once

#include <SDL.h>

#include "engine/base/math.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"

namespace engine::backend {

// Exposed: the window's pixels must be drawn again (shown again, uncovered, restored).
// TexturesLost: the renderer lost every texture (its device was reset).
enum class EventEffect { None, Quit, Resized, Exposed, TexturesLost, FocusLost, EnteredBackground };

struct InputGeometry {
  Vec2 screen = kDesignScreen;  // renderer pixels; fingers report 0..1 of this
  Vec2 windowToPixels{1, 1};    // mouse coordinates are window points, not pixels on high-dpi
};

// Queues pointer presses, releases and moves, wheel scrolls and the cancel button; reports a
// quit, a resize or an exposure for the caller to act on. Events SDL synthesizes (mouse from touch,
// touch from mouse) are dropped: a press counts once.
EventEffect TranslateEvent(const SDL_Event& event, const InputGeometry& geometry, Input& input);

}  // namespace engine::backend
