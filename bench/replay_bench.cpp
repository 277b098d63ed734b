// What verifying a run costs the server: records of real play (the shared fixtures, from the
// desktop and the browser builds) replayed one after another on one thread, as the server's
// verifier does. Runs verified per second on one core is the figure in README.md.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>

#include "app/run_replay.h"

namespace {

std::vector<RunRecord> Fixtures() {
  std::vector<RunRecord> records;
  for (const char* name : {"desktop.jsonl", "browser.jsonl"}) {
    std::ifstream in(std::string(FROSTING_SOURCE_DIR) + "/tests/assets/records/" + name);
    std::string line, error;
    while (std::getline(in, line)) {
      std::optional<RunRecord> record = RunRecordFromLine(line, error);
      if (!record) throw std::runtime_error(name + std::string(": ") + error);
      records.push_back(*record);
    }
  }
  return records;
}

void VerifyRun(benchmark::State& state) {
  DesignerData data = DesignerData::Load(FROSTING_ASSETS_DIR);
  engine::TextResources resources(FROSTING_ASSETS_DIR);
  RunReplay replay(data, resources);
  const std::vector<RunRecord> records = Fixtures();
  std::size_t next = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const RunRecord& record = records[next++ % records.size()];
    if (!replay.Replay(record).matches) state.SkipWithError("a fixture did not replay");
    frames += record.result.frames;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_run"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

// The CPU of the whole process: a level done writes the replay scene's save file on a thread of its
// own.
BENCHMARK(VerifyRun)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
