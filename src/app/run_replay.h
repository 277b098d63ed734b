// Plays run records again in a scene of its own, with no window and no sound: the same game fed
// the record's start, taps and commands at their frames, recorded anew and held against the
// record. The scene is built once and serves every record after it, as the game's one scene
// serves every run.
#pragma once

#include <optional>
#include <string>

#include "app/designer_data.h"
#include "app/scene_handles.h"
#include "app/scratch_dir.h"
#include "engine/core/scene.h"
#include "engine/data/text_resources.h"
#include "game/run_recorder.h"

class Trace;

class RunReplay {
 public:
  struct Outcome {
    bool matches = false;
    std::string reason;                 // why not, in a few words
    std::optional<RunRecord> replayed;  // the run as it played out again, when it ended
  };

  // `data` and `resources` must outlive the replay; `trace` (optional) gets the game's events.
  RunReplay(DesignerData& data, const engine::TextResources& resources, Trace* trace = nullptr);

  Outcome Replay(const RunRecord& record);

 private:
  std::optional<std::string> Unplayable(const RunRecord& record) const;
  void SetUp(const RunRecord& record);
  void Play(const RunRecord& record);

  const DesignerData& data_;
  ScratchDir dir_{"replay"};
  engine::Scene scene_;
  std::optional<RunRecord> replayed_;
  RunRecorder recorder_;
  GameScene game_;
  RunSeed seed_;
};

// Why `replayed` is not `claimed`, by the first field that differs; empty when they agree.
std::string FirstDifference(const RunRecord& claimed, const RunRecord& replayed);
