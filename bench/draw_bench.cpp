// Whole frames drawn through the real SDL render target (SDL's software renderer into a surface
// the window's size), and the heap allocations of ours such a frame makes. SDL and its image
// and font libraries allocate through malloc, which the counter does not see, so what it counts
// is the game's and the engine's own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "busy_run.h"
#include "engine/backend/sdl/sdl_render_target.h"
#include "engine/backend/sdl/software_screen.h"
#include "engine/frame/frame_loop.h"

namespace {

constexpr int kWarmUpFrames = 1200;
constexpr int kCountedFrames = 600;

// Runs `frame` (a Tick that draws into the attached screen) to warm up, counts the allocations
// of a stretch of frames, then times it.
template <class Frame>
void MeasureFrames(benchmark::State& state, engine::Scene& scene, Frame frame) {
  engine::backend::SoftwareScreen screen(scene.application().screenSize, FROSTING_ASSETS_DIR);
  if (!screen.target()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  scene.SetRenderTarget(screen.target());
  auto drawn = [&] {
    frame();
    screen.Flush();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) drawn();
  const std::uint64_t before = bench::AllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) drawn();
  const std::uint64_t allocations = bench::AllocationCount() - before;
  for (auto _ : state) {
    drawn();
    benchmark::ClobberMemory();
  }
  scene.SetRenderTarget(nullptr);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / kCountedFrames);
}

// The main menu as a player first sees it, settled.
void DrawMenuFrame(benchmark::State& state) {
  bench::ScratchFolder dir("frostingline-draw-bench");
  bench::BuiltGame game(dir.path);
  MeasureFrames(state, game.scene, [&] { engine::Tick(game.scene, bench::kStep); });
}

// Play with the belt full, drops falling and cakes filling.
void DrawPlayFrame(benchmark::State& state) {
  bench::ScratchFolder dir("frostingline-draw-bench");
  bench::BusyRun run(dir.path);
  MeasureFrames(state, run.scene, [&] { run.Frame(); });
}

// A window's renderer as the game has it, batching its calls until the frame is flushed, but
// in SDL's offscreen video driver and its software renderer: no display is needed.
class BatchingScreen {
 public:
  explicit BatchingScreen(engine::Vec2 size) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("bench", 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                               SDL_WINDOW_HIDDEN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
      target_ = std::make_unique<engine::backend::SdlRenderTarget>(
          renderer_, FROSTING_ASSETS_DIR, engine::backend::SdlRenderTarget::Present::Never);
    }
  }
  ~BatchingScreen() {
    target_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BatchingScreen(const BatchingScreen&) = delete;
  BatchingScreen& operator=(const BatchingScreen&) = delete;

  engine::RenderTarget* target() { return target_.get(); }
  void Flush() { SDL_RenderFlush(renderer_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::backend::SdlRenderTarget> target_;
};

// What a frame costs the game's own thread: the Tick with its walk, its lookups and the calls it
// queues for SDL, without the rasterization, which is paused out of the timing. In a window this
// is the part of the frame that the bare replay of the same calls does not do.
template <class Frame>
void MeasureOwnWork(benchmark::State& state, engine::Scene& scene, Frame frame) {
  BatchingScreen screen(scene.application().screenSize);
  if (!screen.target()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  scene.SetRenderTarget(screen.target());
  for (int i = 0; i < kWarmUpFrames; ++i) {
    frame();
    screen.Flush();
  }
  for (auto _ : state) {
    frame();
    state.PauseTiming();
    screen.Flush();
    state.ResumeTiming();
  }
  scene.SetRenderTarget(nullptr);
}

void MenuFrameOwnWork(benchmark::State& state) {
  bench::ScratchFolder dir("frostingline-draw-bench");
  bench::BuiltGame game(dir.path);
  MeasureOwnWork(state, game.scene, [&] { engine::Tick(game.scene, bench::kStep); });
}

void PlayFrameOwnWork(benchmark::State& state) {
  bench::ScratchFolder dir("frostingline-draw-bench");
  bench::BusyRun run(dir.path);
  MeasureOwnWork(state, run.scene, [&] { run.Frame(); });
}

BENCHMARK(DrawMenuFrame)->Unit(benchmark::kMicrosecond);
// A fixed count: the paused rasterization would otherwise stretch a run to minutes.
BENCHMARK(MenuFrameOwnWork)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(PlayFrameOwnWork)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(DrawPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
