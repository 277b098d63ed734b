// Records every run the controller plays: the start it was set up from, the taps and commands by
// frame and the result, handed whole to a sink at the run's end. A run left before its end (for
// the main menu, a restart) is dropped: it changed no score.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/random.h"
#include "game/run_record.h"

// Where a run's seed comes from: the server's ticket when one is at hand, else a local draw.
struct RunSeed {
  std::uint64_t value = 0;
  std::string ticket;  // empty: a local seed
};

class RunRecorder {
 public:
  using Sink = std::function<void(const RunRecord&)>;
  using SeedSource = std::function<std::optional<RunSeed>()>;

  explicit RunRecorder(Sink sink) : sink_(std::move(sink)) {}

  // The next run's seed: from the seed source if it has one, else drawn from `random`.
  void SetSeedSource(SeedSource source) { seeds_ = std::move(source); }
  RunSeed NextSeed(engine::Random& random);

  // Start and End pair up; a Start while a run is recorded drops that one.
  void Start(RunRecord start, std::int64_t frame);
  void Tap(std::int64_t frame);
  void Command(std::int64_t frame, RunCommand command);
  void End(RunResult result, std::int64_t frame);
  bool recording() const { return run_.has_value(); }
  const std::optional<RunRecord>& current() const { return run_; }  // the run not yet ended

  // While one lives, the commands the back button gives are the back press's, recorded once.
  class BackPress {
   public:
    BackPress(RunRecorder* recorder, std::int64_t frame);
    ~BackPress();
    BackPress(const BackPress&) = delete;
    BackPress& operator=(const BackPress&) = delete;

   private:
    RunRecorder* recorder_;
  };

 private:
  std::int64_t Since(std::int64_t frame) const { return frame - startFrame_; }

  Sink sink_;
  SeedSource seeds_;
  std::optional<RunRecord> run_;
  std::int64_t startFrame_ = 0;
  bool inBackPress_ = false;
};
