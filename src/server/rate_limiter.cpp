#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace server {
namespace {

constexpr std::size_t kForgetAbove = 4096;  // clients a shard holds before full buckets go

}  // namespace

RateLimiter::RateLimiter(int perPeriod, Clock::duration period)
    : perPeriod_(perPeriod), period_(period) {}

std::int64_t RateLimiter::Take(const std::string& client, Clock::time_point now) {
  Shard& shard = shards_[std::hash<std::string>{}(client) % std::size(shards_)];
  std::lock_guard lock(shard.guard);
  if (shard.buckets.size() > kForgetAbove) Forget(shard, now);
  auto [slot, added] = shard.buckets.try_emplace(client, Bucket{perPeriod_, now});
  Bucket& bucket = slot->second;
  const double periods =
      std::chrono::duration<double>(now - bucket.last) / std::chrono::duration<double>(period_);
  bucket.tokens = std::min(perPeriod_, bucket.tokens + periods * perPeriod_);
  bucket.last = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  const double seconds = std::chrono::duration<double>(period_).count();
  return static_cast<std::int64_t>(std::ceil((1 - bucket.tokens) * seconds / perPeriod_));
}

// A client whose bucket has refilled is the same as one never seen.
void RateLimiter::Forget(Shard& shard, Clock::time_point now) {
  std::erase_if(shard.buckets,
                [&](const auto& entry) { return now - entry.second.last >= period_; });
}

}  // namespace server
