// No window and no sound device: a fixed 1/60 s step as fast as the machine goes. The platform
// facts come from the same code as the window's, so a headless run behaves like a real one.
#include "engine/backend/backend.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/backend/sdl/platform_facts.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"

namespace engine {
namespace {

// Enough history for a test's look at the last moments; the voice states are kept whole.
constexpr std::size_t kRecordedCalls = 4096;

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(BackendOptions options) : options_(std::move(options)) {}

  bool Open(Scene& scene, std::string&) override {
    Application& app = scene.application();
    backend::SetScreen(
        app, options_,
        {static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)});
    // No URL hook: a headless run opens no browser (the application still records the request).
    backend::FillPlatformFacts(app, options_);
    scene.SetAudioDevice(&audio_);
    return true;
  }

  int Run(Scene& scene, const std::function<void(Scene&)>& beforeFrame) override {
    scene.SetAudioDevice(&audio_);
    // The backend attaches no render target, so frames are not drawn; a screenshot renders the
    // last one once.
    for (long long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
      if (scene.application().quitRequested()) break;
      if (beforeFrame) beforeFrame(scene);
      engine::Tick(scene, kFixedStep);
    }
    scene.SetAudioDevice(nullptr);
    return backend::FinishRun(scene, options_);
  }

 private:
  BackendOptions options_;
  RecordingAudioDevice audio_{kRecordedCalls};
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace engine
