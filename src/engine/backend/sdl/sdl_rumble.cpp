/*
 * Starts SDL's controller subsystem, then sends each vibration to one controller, whose handle is
 * kept between requests. An instance exists only after a successful start, so the destructor's
 * quit always has a start to match.
 */
#include "engine/backend/sdl/sdl_rumble.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

// A controller may be plugged in at any time, so each request looks again when none is open.
SDL_GameController* FirstController() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) return c;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<SdlRumble> SdlRumble::Open() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log("haptics", std::string("no vibration: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlRumble>(new SdlRumble());
}

SdlRumble::~SdlRumble() {
  // The handle is closed while its subsystem is still running.
  if (controller_) SDL_GameControllerClose(controller_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumble::Vibrate(const Vibration& v) {
  // An unplugged controller leaves a non-null handle; clearing it lets the search below run in
  // this same request.
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!controller_) controller_ = FirstController();
  if (!controller_) return;
  // Clamping first keeps the product within 16 bits: 0.5 gives 32767, and 3.0 gives 65535.
  const auto strength = static_cast<Uint16>(std::clamp(v.strength, 0.0f, 1.0f) * 0xffff);
  const auto ms = static_cast<Uint32>(std::max(v.seconds, 0.0f) * 1000);
  SDL_GameControllerRumble(controller_, strength, strength, ms);
}

}  // namespace engine::backend
