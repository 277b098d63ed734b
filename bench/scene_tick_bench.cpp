// The cost of one headless Scene::Tick of a busy scene, and the heap allocations a steady frame
// makes (the aim is none: a frame that allocates stutters on small devices).
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBehaviours = 200;
constexpr int kRoutines = 20;
constexpr int kWarmUpFrames = 600;  // every routine has looped and every reused list has grown
constexpr int kCountedFrames = 1000;

// A little Update work: a bob on the transform and a frame count the routines wait on.
class Worker : public engine::Behaviour {
 public:
  int ticks = 0;
  int resumes = 0;
  int contacts = 0;
  float phase = 0;
  bool startsRoutine = false;
  int routineKind = 0;

  void Start() override {
    if (startsRoutine) StartRoutine(Loop());
  }
  void Update() override {
    ++ticks;
    phase += scene().time().deltaTime;
    if (phase > 1) phase -= 1;
    transform().localPosition.y = phase * 10 - 5;
  }
  void OnTriggerEnter2D(engine::BoxCollider2D&) override { ++contacts; }

 private:
  // One of three kinds of endless wait loop, so the scheduler sees every wait kind at once.
  engine::Routine Loop() {
    for (;;) {
      switch (routineKind) {
        case 0:
          co_await engine::Seconds(0.25f);
          break;
        case 1:
          co_await engine::Until([this] { return ticks % 5 == 0; });
          co_await engine::NextFrame();  // else a predicate that still holds spins in place
          break;
        default:
          co_await engine::NextFrame();
          break;
      }
      ++resumes;
    }
  }
};

// With contacts: every twentieth worker carries a trigger box that falls through a still box below
// it once a second (the bob wraps it round), so contacts begin and end all the time.
void Build(engine::Scene& scene, bool contacts) {
  for (int i = 0; i < kBehaviours; ++i) {
    engine::GameObject& object = scene.CreateObject("worker " + std::to_string(i));
    object.transform().localPosition.x = static_cast<float>(i % 10);
    Worker& worker = object.AddComponent<Worker>();
    worker.phase = static_cast<float>(i) / kBehaviours;
    worker.startsRoutine = i < kRoutines;
    worker.routineKind = i % 3;
    if (contacts && i % 20 == 0) {
      object.transform().localPosition.x = static_cast<float>(i / 20);  // above its own cake
      object.AddComponent<engine::BoxCollider2D>().size = {0.3f, 0.3f};
      object.AddComponent<engine::Rigidbody2D>().velocity = {0, -3};
    }
  }
  if (!contacts) return;
  for (int i = 0; i < 10; ++i) {
    engine::GameObject& cake = scene.CreateObject("cake " + std::to_string(i));
    cake.transform().localPosition = {static_cast<float>(i), 0};
    cake.AddComponent<engine::BoxCollider2D>().size = {1, 0.5f};
  }
}

void SceneTick(benchmark::State& state) {
  engine::Scene scene(1);
  Build(scene, state.range(0) != 0);
  scene.Load();
  for (int i = 0; i < kWarmUpFrames; ++i) engine::Tick(scene, kStep);
  if (scene.routines().Count() != kRoutines) {
    state.SkipWithError("the routines did not all keep waiting");
    return;
  }

  const std::uint64_t before = bench::AllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) engine::Tick(scene, kStep);
  const std::uint64_t allocations = bench::AllocationCount() - before;
  int contacts = 0;
  for (engine::Behaviour* b : scene.behaviours()) contacts += static_cast<Worker*>(b)->contacts;

  for (auto _ : state) {
    engine::Tick(scene, kStep);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / kCountedFrames);
  state.counters["contacts_per_second"] =
      benchmark::Counter(static_cast<double>(contacts) / (kWarmUpFrames + kCountedFrames) * 60);
}

BENCHMARK(SceneTick)->ArgName("contacts")->Arg(0)->Arg(1);

}  // namespace
