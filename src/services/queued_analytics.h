// Analytics for the game-services server: every event is queued in a file in the data folder and
// sent in batches while the player is signed in, so events survive a restart and an offline spell.
// The queue is bounded: past `bound` the oldest events are dropped. A queue file that cannot be
// read is set aside with a log line and the game goes on with an empty queue.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/json_file.h"
#include "services/analytics.h"

class GameServices;

class QueuedAnalytics : public engine::Behaviour, public Analytics {
 public:
  static constexpr std::size_t kBatch = 100;  // the most the server takes at once

  GameServices* services = nullptr;
  Analytics* also = nullptr;  // gets every event too (the trace)
  std::string queuePath;
  std::size_t bound = 1000;
  double retrySeconds = 30;            // after a failed batch
  std::function<std::string()> clock;  // the wall-clock time, ISO-8601 UTC

  void CustomEvent(const std::string& name, const Parameters& parameters) override;

  void Awake() override;   // reads the queue left by the last session
  void Update() override;  // one batch in flight at a time

  std::size_t queued() const { return queue_.size(); }

 private:
  void Load();
  void Save() const;
  void SendBatch();
  void Sent(int status);

  std::deque<engine::Json> queue_;
  std::size_t sending_ = 0;  // events at the front of the queue in the batch in flight
  bool inFlight_ = false;
  double nextTry_ = 0;  // scene time
};
