// The platform a scene runs on: a real window with sound (SDL) or none at all (headless).
// Each backend fills the platform facts into the scene's Application before the scene is built,
// then drives engine::Tick once per frame until the game quits or a frame limit is reached.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/platform/application.h"

namespace engine {

class Scene;

struct BackendOptions {
  std::string assetsDir;  // root of sprites/, fonts/, audio/
  std::string windowTitle = "Frosting Line";
  int windowWidth = static_cast<int>(kDesignScreen.x);
  int windowHeight = static_cast<int>(kDesignScreen.y);
  long long frames = -1;                 // stop after this many frames; -1 runs until quit
  std::string screenshotPath;            // write the last frame as a PNG here (empty: none)
  std::string dataDirOverride;           // persistent data directory instead of the per-user one
  std::string languageOverride;          // device language name instead of the system's
  std::optional<Rect> safeAreaOverride;  // pixels, y down
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens what the backend needs and writes screen size, safe area, data directory, language
  // and device id into scene.application(); attaches the audio device if there is one. Returns
  // false with a message when the platform cannot be used at all.
  // From Open to the end of Run the scene holds the backend's audio device; Run takes it back
  // when it returns, so scene and backend may then go in either order. A caller that opens
  // but never runs destroys the scene first.
  virtual bool Open(Scene& scene, std::string& error) = 0;

  // Runs frames; `beforeFrame` is called before every Tick (autoplay and tracing hook in here).
  // Stops at the frame limit or once the game asks to quit; then writes the screenshot, if one
  // was asked for. Returns the process exit code (0 normally, 1 when the screenshot failed).
  virtual int Run(Scene& scene, const std::function<void(Scene&)>& beforeFrame) = 0;
};

std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options);
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);

}  // namespace engine
