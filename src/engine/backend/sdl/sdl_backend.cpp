// The desktop platform: a resizable portrait window, mouse and touch, sound when there is a
// device, and real frame times (the game is paced by deltaTime, whatever the display rate).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/audio/opening_audio_device.h"
#include "engine/backend/backend.h"
#include "engine/backend/sdl/platform_facts.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_render_target.h"
#include "engine/backend/sdl/sdl_rumble.h"
#include "engine/backend/sdl/sprite_disk_cache.h"
#include "engine/backend/sdl/sprite_raster.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/browser_loop.h"
#include "engine/backend/web/page_activation.h"
#include "engine/backend/web/page_leave.h"
#include "engine/backend/web/page_safe_area.h"
#include "engine/backend/web/page_vibrate.h"
#endif

namespace engine {
namespace {

// A longer frame (a stall, a dragged window) counts as this much: the game skips ahead no
// further than a tenth of a second at once, and loses the rest.
constexpr double kMaxStep = 0.1;
// A display a little slower or faster than the game's clock still gets one step a frame: the
// difference is owed or lent, not rounded away.
constexpr double kStepSlack = 0.25;
constexpr int kDefaultFrameRate = 60;

// The browser build rasterizes every time: its files live in memory and are gone with the page.
// Rasterizing ahead into the page's memory was tried and left out: it made the page's first
// seconds longer (more tasks over 50 ms, which the browser counts) for screens a player may never
// open.
std::string SpriteCacheDir() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  return backend::SpriteDiskCache::DefaultDir();
#endif
}

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(BackendOptions options) : options_(std::move(options)) {}
  ~SdlBackend() override;

  bool Open(Scene& scene, std::string& error) override;
  int Run(Scene& scene, const std::function<void(Scene&)>& beforeFrame) override;

 private:
  bool OpenWindow(std::string& error);
  void PumpEvents(Scene& scene);
  void UpdateScreen(Scene& scene);
  void FollowSleepTimeout(const Application& app);
  void Pace(const Application& app, Uint64 frameStart) const;
  void StartAfterFirstFrame(Application& app);
  // One frame: events, then for each fixed step the real time owes, the caller's hook and a Tick;
  // the last step draws (or, with none owed, the frame is drawn as it stands). False, without a
  // Tick, once the game has asked to quit or the frame limit is reached.
  bool Frame(Scene& scene, const std::function<void(Scene&)>& beforeFrame);
  int Finish(Scene& scene);
  bool WaitForArt();
  void AfterFirstFrame(Scene& scene);
  void StartSoundOnceAllowed();

  // Longer than decoding the whole art takes a slow phone; past it the frame rasterizes itself.
  static constexpr Uint64 kArtWaitMs = 1500;

  BackendOptions options_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<backend::SdlRenderTarget> target_;
  std::unique_ptr<OpeningAudioDevice> audio_;  // open on its own thread
  std::unique_ptr<backend::SdlRumble> rumble_;
  backend::InputGeometry geometry_;
  std::optional<bool> screenSaverOff_;  // nothing until the first frame sets it
  long long frame_ = 0;
  bool shown_ = false;  // a first frame was shown
#ifdef __EMSCRIPTEN__
  bool soundStarted_ = false;  // see StartSoundOnceAllowed
#endif
  Uint64 artWaitStart_ = 0;  // when the first frame began waiting for the art (see WaitForArt)
  Uint64 frameStart_ = 0;    // of the last frame; 0 before the first
  double owed_ = 0;          // seconds of real time the game's clock has not stepped yet
  // FROSTING_PRESENT_EVERY_FRAME=1: frames the same as the one shown are made and presented too,
  // for the benchmarks that time or count a drawn frame of a still menu.
  bool presentEveryFrame_ = std::getenv("FROSTING_PRESENT_EVERY_FRAME") != nullptr;
};

SdlBackend::~SdlBackend() {
  audio_.reset();
  rumble_.reset();
  target_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::OpenWindow(std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A click must not come back as a touch too (touches made into clicks are dropped on input).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
#ifdef __EMSCRIPTEN__
  // The 2D renderer never tests depth, and the browser clears every buffer of the page's canvas
  // at each frame it shows: a depth buffer would be cleared for nothing, a full screen of it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
  window_ = SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, options_.windowWidth, options_.windowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    Log("window",
        std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  target_ = std::make_unique<backend::SdlRenderTarget>(
      renderer_, options_.assetsDir, backend::SdlRenderTarget::Present::OnEnd, SpriteCacheDir());
#ifdef __EMSCRIPTEN__
  // The page decodes the art for its own rasterizer while the scene is built (see WaitForArt).
  target_->ReadAllSprites();
#endif
  return true;
}

bool SdlBackend::Open(Scene& scene, std::string& error) {
  if (!OpenWindow(error)) return false;
  Application& app = scene.application();
  UpdateScreen(scene);
  backend::FillPlatformFacts(app, options_);
#ifdef __EMSCRIPTEN__
  app.canQuit = false;  // a web page stays open until the player closes it
#endif
  app.openUrlHook = [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
      Log("platform", "cannot open " + url + ": " + SDL_GetError());
  };
#ifdef __EMSCRIPTEN__
  app.haptics.vibrateHook = backend::PageVibrate;
  app.leaveHook = backend::PageLeave;
#endif
  // Opened on a thread of its own once the first frame is shown (see Frame), when every other
  // part of SDL has started: the sound system must not hold the first frame up.
  audio_ =
      std::make_unique<OpeningAudioDevice>([dir = options_.assetsDir + "/audio"](std::string& why) {
        return std::unique_ptr<AudioDevice>(backend::SdlAudioDevice::Open(dir, why));
      });
  scene.SetAudioDevice(audio_.get());
  return true;
}

void SdlBackend::UpdateScreen(Scene& scene) {
  Vec2 pixels = target_->Size();
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  geometry_.screen = pixels;
  geometry_.windowToPixels = {pixels.x / static_cast<float>(std::max(w, 1)),
                              pixels.y / static_cast<float>(std::max(h, 1))};
#ifdef __EMSCRIPTEN__
  backend::SetScreen(scene.application(), options_, pixels, backend::PageSafeArea());
#else
  backend::SetScreen(scene.application(), options_, pixels);
#endif
}

void SdlBackend::PumpEvents(Scene& scene) {
  SDL_Event event;
  bool resized = false;
  while (SDL_PollEvent(&event)) {
    switch (backend::TranslateEvent(event, geometry_, scene.input())) {
      case backend::EventEffect::Quit:
        scene.application().Quit();
        break;
      case backend::EventEffect::Resized:
        resized = true;
        target_->Invalidate();
        break;
      case backend::EventEffect::Exposed:
        target_->Invalidate();
        break;
      case backend::EventEffect::TexturesLost:
        target_->TexturesLost();
        break;
      case backend::EventEffect::FocusLost:
        scene.application().focusLost.Raise();
        break;
      case backend::EventEffect::EnteredBackground:
        scene.application().enteredBackground.Raise();
        break;
      case backend::EventEffect::None:
        break;
    }
  }
  if (resized) UpdateScreen(scene);
}

// SDL turns the screen saver off when video starts; the game's setting decides from frame one.
void SdlBackend::FollowSleepTimeout(const Application& app) {
  bool off = app.sleepTimeout() == -1;
  if (off == screenSaverOff_) return;
  screenSaverOff_ = off;
  if (off) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

// Without vsync, or when the frame was the one on the screen already and nothing was presented:
// the display paces a vsynced present, and waiting on top of it would halve the frame rate on
// displays faster than the target.
void SdlBackend::Pace(const Application& app, Uint64 frameStart) const {
  if (vsync_ && target_->presented()) return;
  int fps = app.targetFrameRate() > 0 ? app.targetFrameRate() : kDefaultFrameRate;
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  double remaining = 1.0 / fps - elapsed;
  if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000));
}

// The sound device and the game controllers (for the rumble: SDL reads its whole list of known
// controllers then, over a thousand allocations) are started once the first frame is shown, so
// neither holds it up; the first frame asks for no vibration.
void SdlBackend::StartAfterFirstFrame(Application& app) {
#ifndef __EMSCRIPTEN__
  audio_->Start();
  rumble_ = backend::SdlRumble::Open();
  if (rumble_) app.haptics.vibrateHook = [this](const Vibration& v) { rumble_->Vibrate(v); };
#else
  (void)app;
#endif
}

bool SdlBackend::Frame(Scene& scene, const std::function<void(Scene&)>& beforeFrame) {
  if (options_.frames >= 0 && frame_ >= options_.frames) return false;
  if (WaitForArt()) return true;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 now = SDL_GetPerformanceCounter();
  owed_ += frameStart_ ? std::min(static_cast<double>(now - frameStart_) / frequency, kMaxStep)
                       : kFixedStep;
  frameStart_ = now;
  PumpEvents(scene);
  if (scene.application().quitRequested()) return false;
  FollowSleepTimeout(scene.application());
  audio_->Poll();
  if (presentEveryFrame_) target_->Invalidate();
  const int steps = static_cast<int>(owed_ / kFixedStep + kStepSlack);
  owed_ -= steps * static_cast<double>(kFixedStep);
  for (int step = 1; step <= steps && !scene.application().quitRequested(); ++step) {
    if (beforeFrame) beforeFrame(scene);
    scene.SetRenderTarget(step == steps ? target_.get() : nullptr);
    engine::Tick(scene, kFixedStep);  // the last one draws and presents through the attached target
  }
  scene.SetRenderTarget(target_.get());
  if (steps == 0) engine::Draw(scene, *target_);
  AfterFirstFrame(scene);
  ++frame_;
  return true;
}

// The first frame waits, up to kArtWaitMs, for the page to decode the art it rasterizes (see
// PrepareSvg): else the menu's largest pictures are rasterized in the frame by SDL_image, each
// one call the page cannot break into shorter tasks. Elsewhere nothing is decoded.
bool SdlBackend::WaitForArt() {
  if (shown_ || !backend::PreparingSvgs()) return false;
  const Uint64 now = SDL_GetTicks64();
  if (!artWaitStart_) artWaitStart_ = now;
  return now - artWaitStart_ < kArtWaitMs;
}

// What waits for the first frame to show: the sound device and the game controllers, then the
// sprites of what is not on the screen yet, worked on from then on.
void SdlBackend::AfterFirstFrame(Scene& scene) {
  if (shown_) {
    StartSoundOnceAllowed();
    target_->WorkAhead(0);  // on its thread; without threads (no cache there) nothing to do
    return;
  }
  shown_ = true;
  StartAfterFirstFrame(scene.application());
  engine::Foresee(scene, *target_);
  target_->BeginAhead();
}

// In the browser the sound device opens once the player has touched the page: no page may
// play before that, and the page's AudioContext takes a long task to make (34 ms and more here),
// which would otherwise fall on the first frame. The page tells of each touch from within its
// handler, where every browser lets a page start its sound; a frame finds a touch made before
// the game ran. On the desktop it opened after the first frame.
void SdlBackend::StartSoundOnceAllowed() {
#ifdef __EMSCRIPTEN__
  if (soundStarted_ || !backend::PageActivated()) return;
  soundStarted_ = true;
  audio_->Start();
#endif
}

int SdlBackend::Finish(Scene& scene) {
  scene.SetRenderTarget(nullptr);
  scene.SetAudioDevice(nullptr);
  scene.application().haptics.vibrateHook = nullptr;  // the rumble goes with the backend
  scene.application().leaveHook = nullptr;
  return backend::FinishRun(scene, options_);
}

int SdlBackend::Run(Scene& scene, const std::function<void(Scene&)>& beforeFrame) {
  scene.SetRenderTarget(target_.get());
  scene.SetAudioDevice(audio_.get());
#ifdef __EMSCRIPTEN__
  // The browser paces the frames and needs control back after each one; this does not return.
  // A hidden page is in the background at once: it may be closed before another frame.
  Scene* s = &scene;
  backend::RunInBrowser({
      .frame = [this, s, beforeFrame] { return Frame(*s, beforeFrame); },
      .hidden = [s] { s->application().enteredBackground.Raise(); },
      .back = [s] { s->input().QueueCancel(); },
      .touched = [this] { StartSoundOnceAllowed(); },
      .reshaped =
          [this, s] {
            UpdateScreen(*s);
            const Rect& safe = s->application().safeArea;
            Log("window", "safe area now " + std::to_string(safe.x) + ", " +
                              std::to_string(safe.y) + ", " + std::to_string(safe.w) + " x " +
                              std::to_string(safe.h));
          },
      .filesArrived =
          [this] {
            if (audio_) audio_->Retry();
          },
      .finish = [this, s] { return Finish(*s); },
  });
  return 0;
#else
  while (Frame(scene, beforeFrame)) Pace(scene.application(), frameStart_);
  return Finish(scene);
#endif
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const BackendOptions& options) {
  return std::make_unique<SdlBackend>(options);
}

}  // namespace engine
