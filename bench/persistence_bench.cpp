// The save file with 12 challenge flags: what a save costs the game thread, the whole durable
// write (encoding and writing it, fsync included, on one thread), reading and decoding it (the
// load at start-up), and the decoding alone. Counter: the file's size.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "engine/core/random.h"
#include "persistence/install_key.h"
#include "persistence/save_file.h"
#include "persistence/saved_values.h"
#include "persistence/value_encryptor.h"

namespace {

namespace fs = std::filesystem;
using persistence::SaveRecords;
namespace save_file = persistence::save_file;

constexpr int kChallenges = 12;

SaveRecords Records() {
  const persistence::ValueEncryptor encryptor("0123456789abcdef");
  engine::Random random(3);
  SaveRecords records;
  records.cimiento =
      persistence::EncryptDecrypt(persistence::GenerarClave(random, "bench-device-id"));
  persistence::ResetProgress(records, encryptor);
  for (int i = 0; i < kChallenges; ++i)
    records.retosSuperados.push_back(encryptor.EncryptBool(i % 3 == 0));
  return records;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "frosting-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// One writer, again and again, as the game saves; `threaded` as in save_file::Writer. Each save
// is on the device before the next is asked for, and the wait for it is not timed: with the
// writer thread the figures are the game thread's part of a save alone (encoding the bytes and
// handing them over), without it the whole durable write (the browser build's way, and what the
// writer thread does for each save).
void Saves(benchmark::State& state, bool threaded) {
  const TempFolder folder;
  const fs::path path = folder.path() / "data.bin";
  const SaveRecords records = Records();
  save_file::Writer writer(path, threaded);
  for (int grow = 0; grow < 3; ++grow) {  // the buffers that take turns grow here
    if (!writer.Save(records)) state.SkipWithError("save failed");
    writer.Wait();
  }
  std::uint64_t allocations = 0;  // in the save calls, on either thread
  double saveCpu = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    const double start = ThreadCpuSeconds();
    if (!writer.Save(records)) state.SkipWithError("save failed");
    saveCpu += ThreadCpuSeconds() - start;
    state.PauseTiming();
    writer.Wait();
    allocations += bench::AllocationCount() - before;
    state.ResumeTiming();
  }
  state.counters["save_cpu_us"] = 1e6 * saveCpu / static_cast<double>(state.iterations());
  if (!writer.TakeFailures().empty()) state.SkipWithError("a write failed");
  state.counters["allocs_per_save"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

// A fixed count: the untimed waits would otherwise stretch a run to minutes.
void SaveFileGameThread(benchmark::State& state) { Saves(state, true); }
BENCHMARK(SaveFileGameThread)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void SaveFileEncodeAndWrite(benchmark::State& state) { Saves(state, false); }
BENCHMARK(SaveFileEncodeAndWrite)->Unit(benchmark::kMicrosecond);

void SaveFileReadAndDecode(benchmark::State& state) {
  const TempFolder folder;
  const fs::path path = folder.path() / "data.bin";
  if (!save_file::Save(path, Records())) state.SkipWithError("save failed");
  for (auto _ : state) {
    save_file::Loaded loaded = save_file::Load(path);
    if (loaded.status != save_file::Loaded::Status::Loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(SaveFileReadAndDecode)->Unit(benchmark::kMicrosecond);

// What the game thread's part of a save would be without the hand-over: the encoding alone.
void SaveFileEncodeInMemory(benchmark::State& state) {
  const SaveRecords records = Records();
  for (auto _ : state) {
    auto encoded = save_file::Encode(records);
    if (!encoded) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(encoded);
  }
}
BENCHMARK(SaveFileEncodeInMemory)->Unit(benchmark::kMicrosecond);

void SaveFileDecodeInMemory(benchmark::State& state) {
  const auto bytes = save_file::Encode(Records()).value();
  for (auto _ : state) {
    auto decoded = save_file::Decode(bytes);
    if (!decoded) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(SaveFileDecodeInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
