// A screen in memory: an RGBA surface of a given size, SDL's software renderer on it and the
// engine's render target over that renderer. Screenshots, tests and benchmarks draw through it
// the same code as the window, without one.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_render_target.h"
#include "engine/base/math.h"

namespace engine::backend {

class SoftwareScreen {
 public:
  // `assetsDir` holds sprites/ and fonts/. A screen that cannot be made has no target (SDL's
  // error says why).
  SoftwareScreen(Vec2 size, const std::string& assetsDir);
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  SdlRenderTarget* target() { return target_.get(); }
  SDL_Surface* surface() { return surface_; }
  // Makes the draws the renderer still holds, so that the surface shows them.
  void Flush() { SDL_RenderFlush(renderer_); }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlRenderTarget> target_;
};

}  // namespace engine::backend
