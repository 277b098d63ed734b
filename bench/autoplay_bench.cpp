// The game as `frostingline --headless --autoplay` runs it: the whole scene on the headless
// backend, the built-in player pressing the buttons and tapping through stage after stage (menus,
// count-downs, runs, stage ends and saves included). Measures simulated frames per second and
// the heap allocations a frame makes once warmed up (the aim is none).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "alloc_counter.h"
#include "app/autoplay.h"
#include "app/designer_data.h"
#include "app/scene_builder.h"
#include "engine/backend/backend.h"
#include "engine/core/scene.h"

namespace {

// One pass is about 55 minutes of play: many runs, so every reused list has grown after the
// first pass, which is the warm-up.
constexpr long long kFrames = 200000;

class AutoplayGame {
 public:
  explicit AutoplayGame(const std::filesystem::path& dataDir)
      : data_(DesignerData::Load(FROSTING_ASSETS_DIR)), resources_(FROSTING_ASSETS_DIR) {
    engine::BackendOptions options;
    options.assetsDir = FROSTING_ASSETS_DIR;
    options.dataDirOverride = dataDir.string();
    options.frames = kFrames;
    backend_ = engine::CreateHeadlessBackend(options);
    std::string error;
    if (!backend_->Open(scene_, error)) throw std::runtime_error(error);
    game_ = BuildScene(scene_, data_, resources_, SceneSettings{});
    player_ = std::make_unique<Autoplay>(game_, data_, 1 ^ 0x5eed);
  }

  // The headless backend's own loop, as the game runs it, for kFrames frames.
  void Run() {
    backend_->Run(scene_, [this](engine::Scene& s) { player_->BeforeFrame(s); });
  }

 private:
  DesignerData data_;
  engine::TextResources resources_;
  std::unique_ptr<engine::Backend> backend_;
  engine::Scene scene_{1};
  GameScene game_;
  std::unique_ptr<Autoplay> player_;
};

// The saves go to memory where it can (/dev/shm): their waits on the disk are the persistence
// benchmark's to show, and here they would drown the simulation (a run saves twice or more).
std::filesystem::path DataFolder() {
  std::error_code ec;
  const std::filesystem::path memory = "/dev/shm";
  const auto root =
      std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
  return root / "frostingline-autoplay-bench";
}

void HeadlessAutoplay(benchmark::State& state) {
  const std::filesystem::path dir = DataFolder();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    AutoplayGame game(dir);
    game.Run();
    const std::uint64_t before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
      game.Run();
      frames += kFrames;
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(HeadlessAutoplay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
