#include "engine/backend/sdl/sdl_input.h"

namespace engine::backend {
namespace {

Vec2 MousePixels(int x, int y, const InputGeometry& geometry) {
  // On a window 400 points wide with 800 pixels the factor is 2, so a click at x = 100 lands on
  // pixel 200.
  return {static_cast<float>(x) * geometry.windowToPixels.x,
          static_cast<float>(y) * geometry.windowToPixels.y};
}

Vec2 FingerPixels(float x, float y, const InputGeometry& geometry) {
  return {x * geometry.screen.x, y * geometry.screen.y};
}

// Fractional on touchpads; "natural" scrolling reports flipped.
float WheelLines(const SDL_MouseWheelEvent& wheel) {
  // Flipped events get their sign turned back: 0.25 lines reported as flipped become -0.25.
  float lines = wheel.preciseY;
  return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -lines : lines;
}

bool IsCancelKey(const SDL_KeyboardEvent& key) {
  return key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
         key.keysym.scancode == SDL_SCANCODE_AC_BACK || key.keysym.sym == SDLK_AC_BACK;
}

}  // namespace

EventEffect TranslateEvent(const SDL_Event& event, const InputGeometry& geometry, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return EventEffect::Quit;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return EventEffect::Resized;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return EventEffect::FocusLost;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) return EventEffect::Exposed;
      return EventEffect::None;
    case SDL_APP_WILLENTERBACKGROUND:
      return EventEffect::EnteredBackground;
    case SDL_RENDER_DEVICE_RESET:
      return EventEffect::TexturesLost;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input.QueuePointerDown(MousePixels(event.button.x, event.button.y, geometry));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input.QueuePointerUp(MousePixels(event.button.x, event.button.y, geometry));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.QueuePointerMove(MousePixels(event.motion.x, event.motion.y, geometry));
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      input.QueuePointerDown(FingerPixels(event.tfinger.x, event.tfinger.y, geometry));
      break;
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      input.QueuePointerUp(FingerPixels(event.tfinger.x, event.tfinger.y, geometry));
      break;
    case SDL_FINGERMOTION:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      input.QueuePointerMove(FingerPixels(event.tfinger.x, event.tfinger.y, geometry));
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      input.QueueScroll(WheelLines(event.wheel));
      break;
    case SDL_KEYDOWN:
      if (!event.key.repeat && IsCancelKey(event.key)) input.QueueCancel();
      break;
    default:
      break;
  }
  return EventEffect::None;
}

}  // namespace engine::backend
