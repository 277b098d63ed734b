#include "engine/backend/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/backend/sdl/sdl_render_target.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"

namespace engine::backend {

bool WriteScreenshot(Scene& scene, Vec2 size, const std::string& assetsDir, const std::string& path,
                     std::string& error) {
  int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  bool ok = renderer != nullptr;
  if (ok) {
    // The target goes before its renderer: it owns textures made by it.
    SdlRenderTarget target(renderer, assetsDir, SdlRenderTarget::Present::Never);
    engine::Draw(scene, target);
    SDL_RenderFlush(renderer);
    ok = IMG_SavePNG(surface, path.c_str()) == 0;
  }
  if (!ok) error = "cannot write screenshot " + path + ": " + SDL_GetError();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

int FinishRun(Scene& scene, const BackendOptions& options) {
  if (options.screenshotPath.empty()) return 0;
  std::string error;
  if (WriteScreenshot(scene, scene.application().screenSize, options.assetsDir,
                      options.screenshotPath, error)) {
    return 0;
  }
  Log("screenshot", error);
  return 1;
}

}  // namespace engine::backend
