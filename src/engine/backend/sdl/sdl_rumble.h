// Vibration on the desktop: the rumble of the first game controller plugged in, if any.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/platform/haptics.h"

namespace engine::backend {

class SdlRumble {
 public:
  // Nothing when the controller subsystem cannot start: the game then plays without vibration.
  static std::unique_ptr<SdlRumble> Open();
  ~SdlRumble();

  void Vibrate(const Vibration& v);

 private:
  SdlRumble() = default;
  SDL_GameController* controller_ = nullptr;
};

}  // namespace engine::backend
