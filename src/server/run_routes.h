// The runs API. POST /v1/runs/seed hands a signed-in player the seed of their next online run
// (the same one again until a run spends it or it expires); POST /v1/runs takes a batch of run
// records ({"runs": [record, ...]}, each one line of a --record file), plays each again with the
// game's simulation and credits the points the replays won: the verified total rises by them (the
// caller reports it to the "total" board). A batch counts whole or not at all: a record that is
// malformed, of another rules version or tuning, out of order (in the batch, or starting below the
// verified total), that does not replay to the result it claims, or whose seed does not count,
// refuses it (422, naming the run and the reason). Written against plain request facts, so that an
// HTTP front routes to it in a line per route.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/run_record.h"
#include "server/remote_config.h"
#include "server/run_verifier.h"
#include "server/storage.h"

namespace server {

inline constexpr const char* kVerifiedBoard = "total";

class RunRoutes {
 public:
  static constexpr std::size_t kMaxRuns = 50;          // in one batch
  static constexpr Micros kSeedLife = 86'400'000'000;  // a day: a run played offline after all
  static constexpr int kBusyRetrySeconds = 2;

  struct Answer {
    int status = 200;
    nlohmann::json body;
    std::optional<int> retryAfter;         // seconds, with a 503
    std::optional<std::int64_t> credited;  // the verified total, when runs counted
  };

  // `designer` is the designer data's tuning: what a key the server does not set stands for, and
  // (without the preview of the next cake) what the game plays by before it hears from a server.
  RunRoutes(Storage& storage, const RemoteConfig& config, RunVerifier& verifier, RunTuning designer,
            std::function<Micros()> now);

  Answer IssueSeed(const Player& player);
  Answer TakeRuns(const Player& player, const std::string& body);

 private:
  RunTuning TuningInForce() const;

  Storage& storage_;
  const RemoteConfig& config_;
  RunVerifier& verifier_;
  RunTuning designer_;
  RunTuning offline_;
  std::function<Micros()> now_;
};

}  // namespace server
