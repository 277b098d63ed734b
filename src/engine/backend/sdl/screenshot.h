// Renders the scene once with SDL's software renderer and saves it as a PNG: the same drawing
// code as the window, without needing one.
#pragma once

#include <string>

#include "engine/backend/backend.h"
#include "engine/base/math.h"

namespace engine {
class Scene;
}

namespace engine::backend {

// False with a message when the image cannot be made or written.
bool WriteScreenshot(Scene& scene, Vec2 size, const std::string& assetsDir, const std::string& path,
                     std::string& error);

// The end of a backend's run: the screenshot the options ask for, if any, at the screen size.
// Returns the exit code: 0, or 1 (with a log line) when the screenshot failed.
int FinishRun(Scene& scene, const BackendOptions& options);

}  // namespace engine::backend
