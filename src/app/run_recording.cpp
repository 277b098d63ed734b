#include "app/run_recording.h"

#include "services/queued_runs.h"

RunRecording::RunRecording()
    : recorder([this](const RunRecord& record) {
        if (file) file(record);
        if (queue) queue->Add(ToJson(record));
      }) {
  recorder.SetSeedSource([this]() -> std::optional<RunSeed> {
    if (!queue) return std::nullopt;
    std::optional<QueuedRuns::Seed> seed = queue->TakeSeed();
    if (!seed) return std::nullopt;
    return RunSeed{seed->value, seed->ticket};
  });
}
