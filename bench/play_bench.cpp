// The cost of a headless frame of real play with a full belt (every pooled cake riding, drops
// falling, cakes filling and leaving), and the heap allocations such a frame makes. The pools
// are built before the first frame, so the aim is none.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "busy_run.h"

namespace {

constexpr int kWarmUpFrames = 1200;
constexpr int kCountedFrames = 2000;

void PlayFrame(benchmark::State& state) {
  bench::ScratchFolder dir("frostingline-play-bench");
  bench::BusyRun run(dir.path);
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

BENCHMARK(PlayFrame);

}  // namespace
