#include "engine/backend/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/software_screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"

namespace engine::backend {

bool WriteScreenshot(Scene& scene, Vec2 size, const std::string& assetsDir, const std::string& path,
                     std::string& error) {
  SoftwareScreen screen(size, assetsDir);
  bool ok = screen.target() != nullptr;
  if (ok) {
    engine::Draw(scene, *screen.target());
    screen.Flush();
    ok = IMG_SavePNG(screen.surface(), path.c_str()) == 0;
  }
  if (!ok) error = "cannot write screenshot " + path + ": " + SDL_GetError();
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
