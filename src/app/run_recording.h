// Every run the scene plays, recorded: to the --record file when there is one, and to the run
// queue for the server when online, whose seeds the online runs draw from.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "game/run_recorder.h"

class QueuedRuns;

class RunRecording : public engine::Component {
 public:
  RunRecording();

  std::function<void(const RunRecord&)> file;  // the --record file's; may be empty
  QueuedRuns* queue = nullptr;                 // none: offline
  RunRecorder recorder;
};
