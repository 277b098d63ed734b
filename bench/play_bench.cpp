// The cost of a headless frame of real play with a full belt (every pooled cake riding, drops
// falling, cakes filling and leaving), and the heap allocations such a frame makes. The pools
// are built before the first frame, so the aim is none.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "alloc_counter.h"
#include "app/designer_data.h"
#include "app/scene_builder.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 1200;
constexpr int kCountedFrames = 2000;

// Keeps a run going forever at a late level, with the belt full and a drop every few frames.
struct BusyRun {
  explicit BusyRun(const std::filesystem::path& dataDir)
      : data(DesignerData::Load(FROSTING_ASSETS_DIR)), resources(FROSTING_ASSETS_DIR) {
    scene.application().persistentDataPath = dataDir.string();
    game = BuildScene(scene, data, resources, SceneSettings{});
    GameManager& gm = *game.gameManager;
    gm.showTutorial = false;
    gm.lastLevel = 25;
    gm.SalvarDatos();
    gm.Jugar();
    while (!game.controlador->comenzar) scene.Tick(kStep);
  }

  void Frame() {
    GameManager& gm = *game.gameManager;
    gm.tiempoRestante = 60;
    gm.goalRemain = 1000;
    game.dispensador->currenCreamAmount = game.dispensador->creamAmount;
    gm.cakePull->SoltarCake(static_cast<int>(frame % 9));  // fills any gap on the belt at once
    if (frame % 8 == 0) gm.SoltarCrema();
    ++frame;
    scene.Tick(kStep);
  }

  int Riding() const {
    int n = 0;
    for (auto* cake : game.gameManager->cakePull->cakeList.items()) n += cake->activeSelf();
    return n;
  }

  DesignerData data;
  engine::TextResources resources;
  engine::Scene scene{1};
  GameScene game;
  long frame = 0;
};

void PlayFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "frostingline-play-bench";
  std::filesystem::create_directories(dir);
  {
    BusyRun run(dir);
    for (int i = 0; i < kWarmUpFrames; ++i) run.Frame();
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < kCountedFrames; ++i) run.Frame();
    const std::uint64_t allocations = bench::AllocationCount() - before;
    const int riding = run.Riding();

    for (auto _ : state) {
      run.Frame();
      benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / kCountedFrames);
    state.counters["cakes_riding"] = benchmark::Counter(riding);
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(PlayFrame);

}  // namespace
