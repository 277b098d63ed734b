#include "engine/backend/sdl/software_screen.h"

#include <cmath>

namespace engine::backend {

SoftwareScreen::SoftwareScreen(Vec2 size, const std::string& assetsDir)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(std::lround(size.x)),
                                              static_cast<int>(std::lround(size.y)), 32,
                                              SDL_PIXELFORMAT_RGBA32)),
      renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
  if (renderer_)
    target_ =
        std::make_unique<SdlRenderTarget>(renderer_, assetsDir, SdlRenderTarget::Present::Never);
}

SoftwareScreen::~SoftwareScreen() {
  target_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine::backend
