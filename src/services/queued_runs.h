// The runs for the game-services server, sent instead of totals where the server replays them:
// every finished run's record is queued in a file in the data folder and sent in batches while
// the player is signed in, so runs played offline count when the player comes back. The queue is
// bounded (past `bound` the oldest runs go, with a log line); a queue file that cannot be read is
// set aside. A run the server refuses for good leaves the queue with a log line naming why.
// It also keeps one seed the server handed out ready, for the next run played online; the server
// hands out the same seed again until a run spends it, so a new one is asked for only once the
// queue has been sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/json_file.h"

class GameServices;

class QueuedRuns : public engine::Behaviour {
 public:
  static constexpr std::size_t kBatch = 50;  // the most the server takes at once

  struct Seed {
    std::uint64_t value = 0;
    std::string ticket;
  };

  GameServices* services = nullptr;
  std::string queuePath;
  std::size_t bound = 1000;
  double retrySeconds = 30;  // after a failed batch, unless the server says when

  void Add(engine::Json record);  // a finished run's record
  // The seed ready for an online run, once; none while offline or before one came.
  std::optional<Seed> TakeSeed();

  void Awake() override;   // reads the queue left by the last session
  void Update() override;  // one request in flight at a time

  std::size_t queued() const { return queue_.size(); }
  bool seedReady() const { return seed_.has_value(); }
  // Whether the server replays runs (it hands out seeds): until then totals are reported too.
  bool serverTakesRuns() const { return takesRuns_.value_or(false); }
  // The player's verified total as the server last gave it; none before the first batch.
  std::optional<long long> verifiedTotal() const { return verified_; }

 private:
  void Load();
  void Save() const;
  bool Spends(const std::string& ticket) const;  // a queued run played with this ticket
  void FetchSeed();
  void SendBatch();
  void Sent(int status, const engine::Json& body, const std::string& retryAfter);

  std::deque<engine::Json> queue_;
  std::size_t sending_ = 0;  // runs at the front of the queue in the batch in flight
  bool inFlight_ = false;
  double nextTry_ = 0;  // scene time
  std::optional<Seed> seed_;
  std::optional<bool> takesRuns_;
  std::optional<long long> verified_;
};
