#include "game/run_recorder.h"

RunSeed RunRecorder::NextSeed(engine::Random& random) {
  if (seeds_) {
    if (std::optional<RunSeed> seed = seeds_()) return *seed;
  }
  return {random.Next(), {}};
}

void RunRecorder::Start(RunRecord start, std::int64_t frame) {
  run_ = std::move(start);
  startFrame_ = frame;
  // Room for a run's usual taps and commands (a dozen taps, a pause or two), taken as it starts,
  // so a tap during play seldom grows the lists.
  constexpr std::size_t kUsualTaps = 64, kUsualCommands = 8;
  run_->taps.reserve(kUsualTaps);
  run_->commands.reserve(kUsualCommands);
}

void RunRecorder::Tap(std::int64_t frame) {
  if (run_) run_->taps.push_back(Since(frame));
}

void RunRecorder::Command(std::int64_t frame, RunCommand command) {
  if (run_ && !inBackPress_) run_->commands.push_back({Since(frame), command});
}

void RunRecorder::End(RunResult result, std::int64_t frame) {
  if (!run_) return;
  run_->result = std::move(result);
  run_->result.frames = Since(frame);
  RunRecord done = std::move(*run_);
  run_.reset();
  if (sink_) sink_(done);
}

RunRecorder::BackPress::BackPress(RunRecorder* recorder, std::int64_t frame)
    : recorder_(recorder && recorder->recording() ? recorder : nullptr) {
  if (!recorder_) return;
  recorder_->Command(frame, RunCommand::Back);
  recorder_->inBackPress_ = true;
}

RunRecorder::BackPress::~BackPress() {
  if (recorder_) recorder_->inBackPress_ = false;
}
