// Requests per period per client (a player, an address): a token bucket per client that holds
// a period's allowance and refills it evenly, so a burst up to the limit passes and a steady
// excess is refused. Per process: several server processes each count their own share.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(int perPeriod, Clock::duration period = std::chrono::minutes(1));

  // 0 when the request may go ahead (and is counted), else the whole seconds to wait.
  std::int64_t Take(const std::string& client, Clock::time_point now);

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };
  struct Shard {
    std::mutex guard;
    std::unordered_map<std::string, Bucket> buckets;
  };
  void Forget(Shard& shard, Clock::time_point now);

  double perPeriod_;
  Clock::duration period_;
  Shard shards_[16];
};

}  // namespace server
